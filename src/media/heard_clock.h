#pragma once
// What the listener hears now, for any thread to read without stopping the audio callback.
//
// The callback records, for the frames it hands to the device, which source time each one
// holds: a short history of segments (output frame, source time, source seconds per frame).
// After each buffer it publishes that history with the number of frames handed, the
// steady-clock time and the output's latency at that moment, under a sequence counter (a seqlock: the writer never
// waits; a reader that raced a write reads again). A reader takes the frame being heard now (handed frames less the
// device latency, plus the steady time since the callback) and looks it up.

#include <array>
#include <atomic>
#include <cstdint>

namespace syllabeat::media {

class HeardClock {
public:
    struct Segment {
        int64_t outFrame = 0;
        double source = 0.0;
        double perFrame = 0.0;  // 0 while silence is handed (paused, waiting, ended)
        uint64_t serial = 0;
    };
    struct Reading {
        bool valid = false;  // false before the first buffer
        double source = 0.0;
        uint64_t serial = 0;  // of the audio heard
        int64_t heardFrame = 0;
    };

    static constexpr int kHistory = 16;

    // Audio thread. Frames from outFrame on hold this source time; a segment that merely
    // continues the last one is not recorded.
    void note(int64_t outFrame, double source, double perFrame, uint64_t serial);
    // latencyFrames: from handing the last handed frame to hearing it.
    void publish(int64_t handedFrames, int64_t steadyNs, int64_t latencyFrames);

    // Any thread.
    Reading read(int64_t nowNs, int sampleRate) const;

private:
    // Audio thread's own copy.
    std::array<Segment, kHistory> m_local{};
    uint64_t m_localCount = 0;

    struct AtomicSegment {
        std::atomic<int64_t> outFrame{0};
        std::atomic<double> source{0.0};
        std::atomic<double> perFrame{0.0};
        std::atomic<uint64_t> serial{0};
    };
    std::atomic<uint32_t> m_sequence{0};
    std::atomic<int64_t> m_handed{0};
    std::atomic<int64_t> m_steadyNs{0};
    std::atomic<int64_t> m_latency{0};
    std::atomic<uint64_t> m_count{0};
    std::array<AtomicSegment, kHistory> m_published{};
};

int64_t steadyNowNs();

}  // namespace syllabeat::media
