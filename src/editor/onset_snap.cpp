#include "onset_snap.h"

#include <limits>

#include "analysis/snap.h"
#include "time_nudge.h"
#include "timing_pass.h"

namespace syllabeat::editor {

std::optional<double> snappedTimeMs(const analysis::OnsetDetection& onsets, double timeMs,
                                    std::optional<double> beforeMs, std::optional<double> afterMs) {
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const double lowerS = beforeMs ? *beforeMs / 1000.0 : -kNone;
    const double upperS = afterMs ? *afterMs / 1000.0 : kNone;
    const double snappedS = analysis::snapTimeToDetection(onsets, timeMs / 1000.0, lowerS, upperS);
    const double snapped = recordedTimeMs(snappedS);
    // Whole milliseconds may land on a neighbour that the onset itself lay just after.
    if (beforeMs && snapped <= *beforeMs) return std::nullopt;
    if (afterMs && snapped >= *afterMs) return std::nullopt;
    if (snapped == timeMs || snappedS == timeMs / 1000.0) return std::nullopt;
    return snapped;
}

std::optional<double> snappedSlotMs(const analysis::OnsetDetection& onsets, const lyrics::Sylls& table, int slot,
                                    int records) {
    if (slot < 1 || slot > records) return std::nullopt;
    const std::optional<double> now = timedMs(*table.TimeAt(slot));
    if (!now) return std::nullopt;
    const std::optional<double> before = slot > 1 ? timedMs(*table.TimeAt(slot - 1)) : std::nullopt;
    const std::optional<double> after = slot < records ? timedMs(*table.TimeAt(slot + 1)) : std::nullopt;
    return snappedTimeMs(onsets, *now, before, after);
}

}  // namespace syllabeat::editor
