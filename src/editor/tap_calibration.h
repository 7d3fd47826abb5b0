#pragma once
// What "Calibrate taps…" plays and what it makes of the presses: the clicks' times in the
// track, the verdict on a run, and the sentence that tells the user the stored lag.

#include <QString>

#include <optional>
#include <span>
#include <vector>

#include "timing_settings.h"

namespace syllabeat::editor {

inline constexpr int kCalibrationClicks = 16;
inline constexpr double kCalibrationBeatsPerMinute = 100.0;
// A moment of silence first, so the first click does not come as a surprise.
inline constexpr double kFirstCalibrationClickS = 1.0;
// The run ends this long after the last click: time enough for a late press.
inline constexpr double kCalibrationTailS = 0.5;
// Fewer paired clicks than this give a median that one stray press can move.
inline constexpr int kLeastPairedClicks = 8;

// Seconds in the track at which the clicks start, in order.
std::vector<double> calibrationClickTimes();
// How long the click track lasts: the last click and the tail after it.
double calibrationTrackSeconds();

// The stored lag as the dialog shows it.
QString calibrationSummary(const TapCalibration& calibration);

struct CalibrationVerdict {
    std::optional<TapCalibration> calibration;  // nothing when the run is refused
    QString text;                               // what the dialog shows after the run
};

// The lag the presses show against the clicks (both in seconds of the track), or the
// reason it cannot be trusted.
CalibrationVerdict judgeCalibration(std::span<const double> clicksS, std::span<const double> pressesS);

}  // namespace syllabeat::editor
