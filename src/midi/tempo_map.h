#pragma once
// Seconds <-> ticks of a Standard MIDI File: through its tempo changes for a division in
// ticks per quarter note, at a fixed rate for SMPTE frames.

#include <cstdint>
#include <vector>

namespace syllabeat::midi {

// 120 bpm: the tempo of a MIDI file until its first tempo event.
inline constexpr std::uint32_t kDefaultMicrosecondsPerQuarter = 500000;

struct Tempo {
    std::int64_t tick = 0;
    std::uint32_t microsecondsPerQuarter = kDefaultMicrosecondsPerQuarter;
};

class TempoMap {
public:
    struct Change {
        std::int64_t tick = 0;
        double seconds = 0.0;         // when this tempo starts
        double secondsPerTick = 0.0;  // from here on
    };

    // A map with no tempo changes: one tick a second.
    TempoMap() = default;
    // secondsPerTickAtStart: the header's (SMPTE) rate, or 120 bpm in its ticks. With
    // ticksPerQuarter 0 (SMPTE) the tempo events are ignored; tempos of 0 are too, and
    // several at one tick leave the last in force.
    TempoMap(double secondsPerTickAtStart, int ticksPerQuarter, const std::vector<Tempo>& temposByTick);

    double secondsAt(std::int64_t tick) const;
    std::int64_t tickAt(double seconds) const;  // the last tick at or before this time
    const std::vector<Change>& changes() const { return m_changes; }

private:
    std::vector<Change> m_changes{Change{0, 0.0, 1.0}};  // sorted by tick, the first at tick 0
};

}  // namespace syllabeat::midi
