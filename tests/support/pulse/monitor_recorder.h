#pragma once
// Records a PulseAudio source (a sink's monitor) on libpulse's own thread, and dates every
// recorded frame on the steady clock: the moment the server says the frame was played.
// With it a test compares what the engine's clock said with what was really heard.

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace syllabeat::testing {

class MonitorRecorder {
public:
    static constexpr int kRate = 44100;

    // Mono (the left channel), 32-bit float.
    struct Recording {
        std::vector<float> samples;
        // (first frame of a fragment, steady ns at which the server plays it), one per
        // fragment read: dated from the stream's signed latency, which is negative for a
        // monitor (it hears what the sink is about to play).
        std::vector<std::pair<int64_t, int64_t>> anchors;
        // The steady time at which frame `frame` was played, from the nearest anchors.
        int64_t timeOfFrame(int64_t frame) const;
    };

    MonitorRecorder() = default;
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // Starts recording the source through the server PULSE_SERVER names; false with why.
    bool start(const QString& source, QString* why);
    // Stops and hands over what was recorded.
    Recording stop();

private:
    static void onRead(pa_stream* stream, size_t bytes, void* self);
    static void onStateChange(pa_context* context, void* self);
    static void onStreamStateChange(pa_stream* stream, void* self);
    void release();

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    int64_t m_frames = 0;
    Recording m_recording;  // under the main loop's lock
};

}  // namespace syllabeat::testing
