#pragma once
// An output without a device: a thread that takes one buffer every buffer's length, paced
// by std::chrono::steady_clock on an absolute schedule, so that it never drifts. Tests,
// benchmarks and machines without sound use it; a capture may record what it consumed.

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "media/output.h"

namespace syllabeat::media {

// What the null output consumed, for the benchmarks: preallocated, filled by the output's
// thread, read after close().
struct NullOutputCapture {
    explicit NullOutputCapture(int64_t maxFrames);
    std::vector<float> samples;          // interleaved, as rendered
    std::vector<int64_t> bufferStartNs;  // steady time at which each buffer starts playing
    std::atomic<int64_t> frames{0};
    std::atomic<int64_t> buffers{0};
};

class NullOutput final : public Output {
public:
    static constexpr int kBufferFrames = 512;

    explicit NullOutput(NullOutputCapture* capture = nullptr) : m_capture(capture) {}
    ~NullOutput() override { close(); }

    bool open(RenderTarget& target, QString* error) override;
    void close() override;

private:
    void run(RenderTarget& target);

    NullOutputCapture* m_capture;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

}  // namespace syllabeat::media
