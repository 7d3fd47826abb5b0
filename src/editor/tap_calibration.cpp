#include "tap_calibration.h"

#include <algorithm>
#include <cmath>

#include "analysis/tap_lag.h"

namespace syllabeat::editor {

std::vector<double> calibrationClickTimes() {
    const double beatS = 60.0 / kCalibrationBeatsPerMinute;
    std::vector<double> clicks;
    clicks.reserve(kCalibrationClicks);
    for (int k = 0; k < kCalibrationClicks; ++k) clicks.push_back(kFirstCalibrationClickS + k * beatS);
    return clicks;
}

double calibrationTrackSeconds() { return calibrationClickTimes().back() + kCalibrationTailS; }

QString calibrationSummary(const TapCalibration& calibration) {
    const long lagMs = std::lround(calibration.lagMs);
    if (lagMs <= 0 && calibration.spreadMs > 0) {
        return QStringLiteral("Your presses come with the sound (spread %1 ms): nothing is taken off them.")
            .arg(std::lround(calibration.spreadMs));
    }
    if (lagMs <= 0) return QStringLiteral("Not calibrated: presses are taken as they come.");
    return QStringLiteral("Your presses come %1 ms after the sound (spread %2 ms).")
        .arg(lagMs)
        .arg(std::lround(calibration.spreadMs));
}

CalibrationVerdict judgeCalibration(std::span<const double> clicksS, std::span<const double> pressesS) {
    const std::optional<analysis::TapLag> lag = analysis::estimateTapLag(clicksS, pressesS);
    const int pairs = lag ? lag->pairs : 0;
    if (pairs < kLeastPairedClicks) {
        return {std::nullopt,
                QStringLiteral("Only %1 of the %2 clicks had a press; try again.").arg(pairs).arg(clicksS.size())};
    }
    // Presses ahead of the beat on average: nothing to take off, never something to add.
    const TapCalibration calibration{std::max(lag->medianS * 1000.0, 0.0), lag->spreadS * 1000.0};
    return {calibration, calibrationSummary(calibration)};
}

}  // namespace syllabeat::editor
