#pragma once
// Writes the part of a file that was kept as a Standard MIDI File of its own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "midi/track_reader.h"

namespace syllabeat::midi::detail {

// The header and every track's kept events, copied from `bytes`, each track closed by an
// end-of-track mark; a running status that follows a meta or system exclusive event is
// stated again, so that every reader of the result reads the same events.
std::string rebuildSmf(std::string_view bytes, std::uint16_t format, std::uint16_t division,
                       const std::vector<TrackRead>& tracks);

}  // namespace syllabeat::midi::detail
