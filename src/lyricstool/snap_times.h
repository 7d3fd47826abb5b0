#pragma once
// Moving a lyrics file's times onto the song's onsets: the presses' lag taken off first, then
// each time moved to the start the snap picks among the onsets close enough, the syllables
// kept in order.

#include <vector>

#include "analysis/start_evidence.h"
#include "lyrics/syllable_table.h"

namespace syllabeat::lyricstool {

struct TimeChange {
    int slot = 0;
    double oldMs = 0;
    double newMs = 0;
    bool snapped = false;  // moved onto an onset; otherwise only the lag was taken off
};

struct SnapOutcome {
    std::vector<TimeChange> changes;  // every time that changed, in slot order
    int timed = 0;                    // syllables with a time
    int snapped = 0;                  // of them, those moved onto an onset
};

// Changes the times of slots 1..records in the table. A syllable has a time when its cell is
// a number above 0 (0 stands for "not timed yet"); the others stay as they are. The lag
// makes every time lagMs earlier, never before the previous syllable's time as now lagged,
// nor below 1 ms. A time snapped to an onset is a whole millisecond, as a press is stored.
SnapOutcome snapSyllableTimes(lyrics::Sylls& table, int records, const analysis::StartEvidence& onsets, double lagMs,
                              double windowMs);

}  // namespace syllabeat::lyricstool
