#pragma once
// What the engine needs to know of a Standard MIDI File without playing it: whether it can
// be played, its tempo map (seconds <-> ticks) and its length. FluidSynth's own tempo
// readings include the speed multiplier and read 120 bpm until the first block, so we keep
// our own, read by the program's one MIDI file reader (midi/midi_file.h).
//
// A damaged file plays what comes before its damage; one with no note before it is refused.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "midi/tempo_map.h"

namespace syllabeat::media {

// Larger than any song's MIDI file; a bigger one is something else.
constexpr qint64 kMaxMidiBytes = 16 * 1024 * 1024;

struct ParsedMidi;

class MidiTempoMap {
public:
    // Reads a file that starts like a Standard MIDI File (the RIFF "RMID" wrapping too).
    static ParsedMidi parse(const QByteArray& bytes);

    double secondsAt(int64_t tick) const { return m_map.secondsAt(tick); }
    int64_t tickAt(double seconds) const { return m_map.tickAt(seconds); }
    double lengthSeconds() const { return secondsAt(m_lastTick); }
    // The Standard MIDI File as FluidSynth reads it: without a RIFF wrapping, and for a
    // damaged file rebuilt of the events before the damage, so that the synthesiser plays
    // exactly what this map times.
    const QByteArray& smf() const { return m_smf; }

private:
    midi::TempoMap m_map;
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
