#pragma once
// The one Standard MIDI File reader, for the engine (its tempo map, its length, the bytes
// the synthesiser reads) and for the karaoke importer (its text events and their times).
//
// Damaged data is not believed, and both users see the same file: a track ends at the first
// event that cannot be read (one that runs past its chunk or the file, a byte that starts no
// event), a chunk whose length is wrong is followed to the next track, and the song ends
// where nothing happens for longer than any song keeps silent (garbage read as a delta time
// gives hours). What comes before the damage is kept, and the damage is said in words.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "midi/tempo_map.h"

namespace syllabeat::midi {

struct TextEvent {
    std::int64_t tick = 0;
    int track = 0;          // 1-based, in file order
    std::uint8_t type = 0;  // 1 text, 3 track name, 5 lyric
    std::string bytes;
    std::size_t order = 0;  // in file order, to keep simultaneous events in place
};

struct MidiFile {
    std::uint16_t format = 0;
    std::uint16_t division = 0;  // the header's: ticks per quarter note, or SMPTE frames
    int tracks = 0;              // MTrk chunks read
    TempoMap tempoMap;
    std::int64_t lastTick = 0;     // the last event kept, of any track
    bool hasNotes = false;         // a note sounds among the events kept
    std::vector<TextEvent> texts;  // types 1, 3 and 5 kept, by tick and then file order
    // The first damage a listener meets, in words that fit "the file is damaged (...)";
    // empty for a sound file.
    std::string damage;
    // Every damage, one sentence each: what is wrong and what was left out.
    std::vector<std::string> warnings;
    // The file as a synthesiser should read it: without a RIFF wrapping, and for a damaged
    // file rebuilt of the events kept, each track closed by an end-of-track mark.
    std::string smf;

    double lengthSeconds() const { return tempoMap.secondsAt(lastTick); }
};

struct MidiRead {
    std::optional<MidiFile> file;  // nullopt: refused
    bool notMidi = false;          // refused because it is no MIDI file at all
    // Why it was refused, in words that fit "the file is damaged (...)".
    std::string refusal;
};

// True for the first bytes of a Standard MIDI File, bare or in a RIFF "RMID" wrapping.
bool looksLikeMidi(std::string_view head);

MidiRead readMidiFile(std::string_view bytes);

}  // namespace syllabeat::midi
