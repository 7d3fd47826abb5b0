#pragma once
// The desktop's sound server through libpulse (PulseAudio, and PipeWire through its Pulse
// service). Unlike SDL it says how far each frame is from being heard: the server's own
// latency, measured at every write, times the clock.

#include <atomic>
#include <cstdint>

#include "media/output.h"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace syllabeat::media {

class PulseOutput final : public Output {
public:
    // What the server holds ahead of the listener: small enough that pause and seek are
    // heard at once, large enough not to run dry on a busy desktop.
    static constexpr int kTargetMs = 50;
    static constexpr int kRequestMs = 10;
    // How long to wait for a server to accept us before falling back.
    static constexpr int kConnectTimeoutMs = 5000;

    PulseOutput() = default;
    ~PulseOutput() override { close(); }
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    bool open(RenderTarget& target, QString* error) override;
    void close() override;
    bool lost() const override { return m_lost.load(std::memory_order_acquire); }

private:
    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWrite(pa_stream* stream, size_t bytes, void* self);
    bool waitUntilReady(QString* error);
    QString serverError() const;

    RenderTarget* m_target = nullptr;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    int64_t m_written = 0;  // frames, for the latency before the server has timed the stream
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_lost{false};
};

}  // namespace syllabeat::media
