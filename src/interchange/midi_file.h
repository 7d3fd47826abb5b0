#pragma once
// Internal: the parts of a Standard MIDI File that carry lyrics, read with every length
// checked against the bytes that are there.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import_support.h"

namespace syllabeat::interchange::detail {

struct MidiTextEvent {
    std::uint64_t tick = 0;
    int track = 0;          // 1-based, in file order
    std::uint8_t type = 0;  // 1 text, 3 track name, 5 lyric
    std::string bytes;
    std::size_t order = 0;  // in file order, to keep simultaneous events in place
};

// 120 bpm: the tempo of a MIDI file until its first tempo event.
constexpr std::uint32_t kDefaultMicrosecondsPerQuarter = 500000;

struct MidiTempo {
    std::uint64_t tick = 0;
    std::uint32_t microsecondsPerQuarter = kDefaultMicrosecondsPerQuarter;
};

struct MidiContents {
    std::uint16_t division = 0;  // the header's: ticks per quarter note, or SMPTE frames
    int tracks = 0;              // MTrk chunks read
    std::vector<MidiTextEvent> texts;
    std::vector<MidiTempo> tempos;  // from every track, sorted by tick
};

// Ticks to milliseconds through the tempo map (or the SMPTE frame rate).
class MidiClock {
public:
    // Fails (ImportFailure) on a division of 0 and an SMPTE rate other than 24, 25, 29.97, 30.
    MidiClock(std::uint16_t division, const std::vector<MidiTempo>& tempos);
    double msAt(std::uint64_t tick) const;

private:
    struct Segment {
        std::uint64_t tick;
        double ms;  // at tick
        double msPerTick;
    };
    std::vector<Segment> m_segments;  // sorted by tick, the first at tick 0
};

// Reads the header and every track. Not a MIDI file, or no header: ImportFailure. A track
// cut off or garbled is read as far as it goes and the rest is reported in warnings.
MidiContents readMidiFile(std::string_view bytes, Warnings& warnings);

}  // namespace syllabeat::interchange::detail
