#pragma once
// "Shift times…": every timed syllable of a stretch moved by the same amount, as when the
// song's audio file has more or less silence at its start than the one the lyrics were timed
// to.

#include <vector>

#include "lyrics/syllable_table.h"

namespace syllabeat::editor {

// Moves the time of every timed syllable of slots firstSlot..records by deltaMs. No time
// goes before the last timed syllable before firstSlot (the syllables stay in order) nor
// below 1 ms (0 means "not timed yet"); untimed syllables stay untimed. Returns the slots
// whose time changed, in order.
std::vector<int> shiftTimes(lyrics::Sylls& table, int firstSlot, int records, double deltaMs);

}  // namespace syllabeat::editor
