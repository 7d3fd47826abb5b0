#pragma once
// Ctrl+Left / Ctrl+Right in the syllable list move the selected syllable's time by 10 ms,
// with Shift by 100 ms, never past the times of its neighbours.

#include <optional>

#include "lyrics/syllable_table.h"

class QKeyEvent;

namespace syllabeat::editor {

// The step a key gives, in milliseconds; nothing for a key that does not nudge.
std::optional<double> nudgeStepMs(const QKeyEvent& key);

// A syllable's time when it has one: a number above 0 (an emptied table holds 0 for
// "not timed yet").
std::optional<double> timedMs(const lyrics::SlotValue& time);

// The new time of slot `slot` of slots 1..records moved by stepMs, held between the times
// of the neighbours that have one and never below 1 ms; nothing when the syllable has no
// time.
std::optional<double> nudgedTimeMs(const lyrics::Sylls& table, int slot, int records, double stepMs);

}  // namespace syllabeat::editor
