#pragma once
// When the syllable a NEXT SYLLABLE press times began: the press as heard, less the lag the
// user's presses were measured to have, and, when the user wants it, moved onto where its
// syllable starts in the song. Times in whole milliseconds, as the list shows them.

#include <optional>

#include "analysis/start_evidence.h"
#include "analysis/start_features.h"
#include "press_history.h"

namespace syllabeat::editor {

struct DatedPress {
    double timeMs = 0;
    // Moved onto an onset: from where, to where.
    std::optional<SnappedTime> snapped;
};

// positionSeconds: the song's position when the press reached the window. floorMs: the
// previous syllable's time, or where the pass started; the press is never dated before it.
// onsets: the song's onsets when presses snap to them, null otherwise; firstSound: how the
// timed syllable's text begins.
DatedPress datePress(double positionSeconds, double lagMs, double floorMs, const analysis::StartEvidence* onsets,
                     analysis::FirstSound firstSound = analysis::FirstSound::Other);

}  // namespace syllabeat::editor
