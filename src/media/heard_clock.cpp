/*
 * Maps the frame heard at a given moment back to source time. Segments gather in a ring private to
 * the writing thread and reach readers only when the whole ring is copied into atomics, so the
 * notes for a buffer must come before its publish. A read copies a consistent snapshot, estimates
 * the heard frame and walks back from the newest segment to the one covering it. The times passed
 * to publish and read must come from the same steady clock.
 */
#include "media/heard_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace syllabeat::media {

int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void HeardClock::note(int64_t outFrame, double source, double perFrame, uint64_t serial) {
    // Without an earlier segment there is nothing to compare, and the unsigned count less one
    // would wrap.
    if (m_localCount > 0) {
        const Segment& last = m_local[(m_localCount - 1) % kHistory];
        const double expected = last.source + static_cast<double>(outFrame - last.outFrame) * last.perFrame;
        // Example: after {1000, 2.0, 0.00002}, a note of frame 1500 at 2.01 matches the expected
        // 2.0 + 500 * 0.00002 and takes no slot.
        if (last.serial == serial && last.perFrame == perFrame && std::fabs(expected - source) < 1e-7) return;
        if (last.outFrame == outFrame) {  // replaced before a frame of it was handed
            m_local[(m_localCount - 1) % kHistory] = {outFrame, source, perFrame, serial};
            return;
        }
    }
    m_local[m_localCount % kHistory] = {outFrame, source, perFrame, serial};
    // Counts segments ever added, not slots in use; the remainder by kHistory gives the slot, so
    // the 17th overwrites the first.
    ++m_localCount;
}

void HeardClock::publish(int64_t handedFrames, int64_t steadyNs, int64_t latencyFrames) {
    // Odd while writing. Each field is stored with release, so a reader that sees any new
    // field also sees the odd count (no fences: ThreadSanitizer understands this form).
    const uint32_t sequence = m_sequence.load(std::memory_order_relaxed);
    m_sequence.store(sequence + 1, std::memory_order_relaxed);
    m_handed.store(handedFrames, std::memory_order_release);
    m_steadyNs.store(steadyNs, std::memory_order_release);
    m_latency.store(latencyFrames, std::memory_order_release);
    m_count.store(m_localCount, std::memory_order_release);
    for (int i = 0; i < kHistory; ++i) {
        m_published[i].outFrame.store(m_local[i].outFrame, std::memory_order_release);
        m_published[i].source.store(m_local[i].source, std::memory_order_release);
        m_published[i].perFrame.store(m_local[i].perFrame, std::memory_order_release);
        m_published[i].serial.store(m_local[i].serial, std::memory_order_release);
    }
    m_sequence.store(sequence + 2, std::memory_order_release);
}

HeardClock::Reading HeardClock::read(int64_t nowNs, int sampleRate) const {
    std::array<Segment, kHistory> segments;
    int64_t handed = 0;
    int64_t at = 0;
    int64_t latencyFrames = 0;
    uint64_t count = 0;
    for (;;) {
        const uint32_t before = m_sequence.load(std::memory_order_acquire);
        // Odd means a publish is under way; start over.
        if (before & 1u) continue;
        handed = m_handed.load(std::memory_order_acquire);
        at = m_steadyNs.load(std::memory_order_acquire);
        latencyFrames = m_latency.load(std::memory_order_acquire);
        count = m_count.load(std::memory_order_acquire);
        for (int i = 0; i < kHistory; ++i) {
            segments[i] = {m_published[i].outFrame.load(std::memory_order_acquire),
                           m_published[i].source.load(std::memory_order_acquire),
                           m_published[i].perFrame.load(std::memory_order_acquire),
                           m_published[i].serial.load(std::memory_order_acquire)};
        }
        // An unchanged count proves that no publish overlapped the copy.
        if (m_sequence.load(std::memory_order_relaxed) == before) break;
    }
    Reading reading;
    if (count == 0) return reading;
    // The last frame handed is heard latencyFrames after the callback; between callbacks
    // the steady clock moves the heard frame on, never past what has been handed.
    const double sinceFrames =
        std::clamp(static_cast<double>(nowNs - at) * sampleRate / 1e9, 0.0, static_cast<double>(latencyFrames));
    // Example at 48000 Hz: 4800 handed, latency 960 and 10 ms elapsed give 3840 + 480 = 4320.
    // Negative until more than the latency has been handed.
    const double heard = static_cast<double>(handed - latencyFrames) + sinceFrames;
    // With a count of 20, only segments 4 to 19 are still in the ring.
    const uint64_t oldest = count > kHistory ? count - kHistory : 0;
    uint64_t index = count - 1;
    while (index > oldest && static_cast<double>(segments[index % kHistory].outFrame) > heard) --index;
    const Segment& segment = segments[index % kHistory];
    // If even the oldest segment starts after the heard frame, its starting source time is
    // reported, not one extrapolated backwards.
    const double into = std::max(0.0, heard - static_cast<double>(segment.outFrame));
    reading.valid = true;
    reading.source = segment.source + into * segment.perFrame;
    reading.serial = segment.serial;
    // Floor, because a plain cast would round negative frames up towards zero.
    reading.heardFrame = static_cast<int64_t>(std::floor(heard));
    return reading;
}

}  // namespace syllabeat::media
