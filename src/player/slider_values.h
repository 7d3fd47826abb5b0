#pragma once
// The short text that says a slider's value in its tool tip and the message line.

#include <QString>

#include "slider_ranges.h"

namespace syllabeat::player {

// "Offset +250 ms", "Offset 0 ms", "Offset -40 ms".
QString offsetText(int milliseconds);
// "Speed 1.5×", "Speed 1.0×" for the speed slider's value.
QString speedText(int tenths);
// "Key +2", "Key 0", "Key -3".
QString keyText(int semitones);
// "Vocals 40 %", "Vocals 100 %".
QString vocalsText(int percent);
// "Instrumental", "Vocal guide".
QString guideText(int value);

}  // namespace syllabeat::player
