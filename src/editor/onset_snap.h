#pragma once
// Moving a syllable's time onto where the syllable starts in the song: from the edit dialog
// (S), the list (Ctrl+S) and, when the user wants it, each NEXT SYLLABLE press. Times in
// whole milliseconds, as the list shows them.

#include <QString>
#include <optional>

#include "analysis/start_evidence.h"
#include "analysis/start_features.h"
#include "lyrics/syllable_table.h"

namespace syllabeat::editor {

// The start within 120 ms of timeMs that the snap picks for a syllable beginning with
// firstSound, strictly after beforeMs and strictly before afterMs (where they are given), as a
// syllable's time. Nothing when no onset is in reach or the time would not change. The
// start's time is rounded down, as a press's is.
std::optional<double> snappedTimeMs(const analysis::StartEvidence& onsets, double timeMs,
                                    analysis::FirstSound firstSound, std::optional<double> beforeMs,
                                    std::optional<double> afterMs);

// The same for slot `slot` of slots 1..records, between the neighbours that have a time;
// nothing for a syllable without a time.
std::optional<double> snappedSlotMs(const analysis::StartEvidence& onsets, const lyrics::Sylls& table, int slot,
                                    int records);

// How the text of a syllable typed in a box, or of a slot, begins.
analysis::FirstSound firstSoundOf(const QString& text);
analysis::FirstSound firstSoundOfSlot(const lyrics::Sylls& table, int slot);

}  // namespace syllabeat::editor
