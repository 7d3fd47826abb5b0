#pragma once
// What the timing aids remember between runs, in the user's settings: the lag measured by
// "Calibrate taps…" and whether presses snap to onsets.

namespace syllabeat::editor {

struct TapCalibration {
    double lagMs = 0.0;     // how long after a sound the user presses; taken off every press
    double spreadMs = 0.0;  // how much the presses of the calibration varied
    bool operator==(const TapCalibration&) const = default;
};

TapCalibration storedTapCalibration();
void storeTapCalibration(const TapCalibration& calibration);

bool snapPressesToOnsets();  // off until the user turns it on
void setSnapPressesToOnsets(bool on);

}  // namespace syllabeat::editor
