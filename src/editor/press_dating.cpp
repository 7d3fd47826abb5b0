#include "press_dating.h"

#include <cmath>

#include "analysis/tap_lag.h"
#include "onset_snap.h"

namespace syllabeat::editor {

DatedPress datePress(double positionSeconds, double lagMs, double floorMs, const analysis::StartEvidence* onsets,
                     analysis::FirstSound firstSound) {
    // In milliseconds throughout, so a floor of whole milliseconds stays whole.
    DatedPress dated;
    dated.timeMs = std::floor(analysis::datePressBack(1000.0 * positionSeconds, lagMs, floorMs));
    // 0 reads as "not timed yet": a press the lag dates back to the very start keeps 1 ms.
    if (dated.timeMs < 1.0 && positionSeconds >= 0.001) dated.timeMs = 1.0;
    if (!onsets || onsets->candidates.empty()) return dated;
    const std::optional<double> lower = floorMs > 0 ? std::optional<double>(floorMs) : std::nullopt;
    if (const std::optional<double> snapped = snappedTimeMs(*onsets, dated.timeMs, firstSound, lower, std::nullopt)) {
        dated.snapped = SnappedTime{dated.timeMs, *snapped};
        dated.timeMs = *snapped;
    }
    return dated;
}

}  // namespace syllabeat::editor
