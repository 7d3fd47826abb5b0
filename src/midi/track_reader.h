#pragma once
// One MTrk chunk's events, read up to its end-of-track mark or to the first event that
// cannot be read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "midi/midi_file.h"
#include "midi/tempo_map.h"

namespace syllabeat::midi::detail {

struct TrackEvent {
    std::int64_t tick = 0;
    std::size_t begin = 0;     // the first byte of its delta time
    std::size_t statusAt = 0;  // the byte after its delta time
    std::size_t end = 0;       // the byte after the event
    // A channel message in running status after a meta or system exclusive event: the
    // status it continues, which a rebuilt file states again (the standard cancels running
    // status there, players carry on). 0 otherwise.
    std::uint8_t restatedStatus = 0;
};

// Why a track ends early when its bytes run out inside an event.
inline constexpr const char* kRunsPastItsEnd = "an event that runs past the end of the track";

struct TrackRead {
    std::vector<TrackEvent> events;  // every complete event, ticks non-decreasing
    bool endOfTrack = false;         // its last event is the end-of-track mark
    std::string brokenBy;            // why it ends early; empty when it does not
    std::int64_t firstNote = -1;     // the tick of its first sounding note, -1 for none

    bool broken() const { return !brokenBy.empty(); }
    std::int64_t lastTick() const { return events.empty() ? 0 : events.back().tick; }
};

// Reads bytes [begin, end) of `bytes` as track `track` (1-based). Text events (1, 3, 5) go to
// `texts`, tempo changes to `tempos` (ignored for SMPTE time).
TrackRead readTrack(std::string_view bytes, std::size_t begin, std::size_t end, int track, bool smpte,
                    std::vector<TextEvent>& texts, std::vector<Tempo>& tempos);

}  // namespace syllabeat::midi::detail
