#pragma once
// What the engine needs to know of a Standard MIDI File without playing it: whether it is
// one, its tempo map (seconds <-> ticks) and its length. FluidSynth's own tempo readings
// include the speed multiplier and read 120 bpm until the first block, so we keep our own.

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

namespace syllabeat::media {

class MidiTempoMap {
public:
    struct Change {
        int64_t tick = 0;
        double seconds = 0.0;         // when this tempo starts
        double secondsPerTick = 0.0;  // from here on
    };

    // Parses the file; nullopt when it is not a Standard MIDI File (or is cut short).
    // Accepts the RIFF "RMID" wrapping too.
    static std::optional<MidiTempoMap> parse(const QByteArray& bytes);

    double secondsAt(int64_t tick) const;
    int64_t tickAt(double seconds) const;  // the last tick at or before this time
    double lengthSeconds() const { return secondsAt(m_lastTick); }
    // The Standard MIDI File itself (without a RIFF wrapping), as FluidSynth reads it.
    const QByteArray& smf() const { return m_smf; }

private:
    std::vector<Change> m_changes;  // sorted by tick, the first at tick 0
    int64_t m_lastTick = 0;
    QByteArray m_smf;
};

}  // namespace syllabeat::media
