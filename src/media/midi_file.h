#pragma once
// What the engine needs to know of a Standard MIDI File without playing it: whether it is
// one, its tempo map (seconds <-> ticks) and its length. FluidSynth's own tempo readings
// include the speed multiplier and read 120 bpm until the first block, so we keep our own.
//
// Damaged data is not believed: a track ends at the first event that cannot be read (one
// that runs past its chunk or the file, a byte that starts no event), and the song ends
// where nothing happens for longer than any song keeps silent (garbage read as a delta
// time gives hours). What is left before the damage plays.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace syllabeat::media {

struct ParsedMidi;

class MidiTempoMap {
public:
    struct Change {
        int64_t tick = 0;
        double seconds = 0.0;         // when this tempo starts
        double secondsPerTick = 0.0;  // from here on
    };

    // Reads a file that starts like a Standard MIDI File (the RIFF "RMID" wrapping too).
    static ParsedMidi parse(const QByteArray& bytes);

    double secondsAt(int64_t tick) const;
    int64_t tickAt(double seconds) const;  // the last tick at or before this time
    double lengthSeconds() const { return secondsAt(m_lastTick); }
    // The Standard MIDI File as FluidSynth reads it: without a RIFF wrapping, and for a
    // damaged file rebuilt of the events before the damage, so that the synthesiser plays
    // exactly what this map times.
    const QByteArray& smf() const { return m_smf; }

private:
    std::vector<Change> m_changes;  // sorted by tick, the first at tick 0
    int64_t m_lastTick = 0;
    QByteArray m_smf;
};

struct ParsedMidi {
    std::optional<MidiTempoMap> map;  // nullopt: nothing in the file can be played
    // What is wrong with a damaged file, in words that fit "the file is damaged (...)";
    // empty for a sound one. With a map, what comes before the damage plays.
    QString damage;
};

}  // namespace syllabeat::media
