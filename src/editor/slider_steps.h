#pragma once
// The edit dialog sets its slider's maximum, then its minimum, then its value, from times
// that may be out of order. QSlider would move the other bound or clamp the value instead;
// here a step the slider cannot take as asked is refused and changes nothing, so the next
// step runs on the slider as it was.

class QSlider;

namespace syllabeat::editor {

// Refused when below the minimum.
bool setSliderMaximum(QSlider& slider, int maximum);
// Refused when above the maximum.
bool setSliderMinimum(QSlider& slider, int minimum);
// Refused outside the range.
bool setSliderValue(QSlider& slider, int value);

}  // namespace syllabeat::editor
