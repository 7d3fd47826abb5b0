#pragma once
// Moving a syllable's time onto the onset of the song nearest to it: from the edit dialog
// (S), the list (Ctrl+S) and, when the user wants it, each NEXT SYLLABLE press. Times in
// whole milliseconds, as the list shows them.

#include <optional>

#include "analysis/onsets.h"
#include "lyrics/syllable_table.h"

namespace syllabeat::editor {

// The onset nearest to timeMs within 120 ms that lies strictly after beforeMs and strictly
// before afterMs (where they are given), as a syllable's time: a confirmed onset when one is
// in reach, else any. Nothing when no onset is in reach or the time would not change. The
// onset's time is rounded down, as a press's is.
std::optional<double> snappedTimeMs(const analysis::OnsetDetection& onsets, double timeMs,
                                    std::optional<double> beforeMs, std::optional<double> afterMs);

// The same for slot `slot` of slots 1..records, between the neighbours that have a time;
// nothing for a syllable without a time.
std::optional<double> snappedSlotMs(const analysis::OnsetDetection& onsets, const lyrics::Sylls& table, int slot,
                                    int records);

}  // namespace syllabeat::editor
