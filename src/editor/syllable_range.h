#pragma once
// Where in the song the list's keys start playing: the stretch one syllable is sung in
// (Ctrl+Space), and the lead-in of a pass that starts at a chosen entry (Ctrl+Enter).

#include <optional>

#include "lyrics/syllable_table.h"

namespace syllabeat::editor {

// The seconds of lead-in before the syllable a pass from here must time first.
inline constexpr double kLeadInSeconds = 3.0;

// A pass that starts at entry firstEntry (0-based) plays from kLeadInSeconds before the time
// of the nearest timed syllable before it, or from the beginning when there is none.
double passStartSeconds(const lyrics::Sylls& table, int firstEntry);

struct SongStretch {
    double fromSeconds = 0.0;
    double toSeconds = 0.0;
    bool operator==(const SongStretch&) const = default;
};

// From fromMs (never before the song's start) to nextMs when that is later, else
// openEndSeconds long: the rest of the song would be far more than the syllable.
SongStretch stretchToNext(double fromMs, std::optional<double> nextMs, double openEndSeconds);

// Slot `slot` of slots 1..records from its time to the next syllable's, or openEndSeconds
// long when no later syllable has a later time; nothing for a syllable without a time.
std::optional<SongStretch> syllableStretch(const lyrics::Sylls& table, int slot, int records, double openEndSeconds);

}  // namespace syllabeat::editor
