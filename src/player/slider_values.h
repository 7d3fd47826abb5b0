#pragma once
// The player's three sliders as numbers and words: the values each can hold, and the short
// text that says a value in the slider's tool tip and the message line.

#include <QString>

namespace syllabeat::player {

// Offset in milliseconds.
inline constexpr int kOffsetMin = -2000;
inline constexpr int kOffsetMax = 2000;
inline constexpr int kOffsetDefault = 0;
// Speed in tenths of the normal speed.
inline constexpr int kSpeedMin = 1;
inline constexpr int kSpeedMax = 22;
inline constexpr int kSpeedDefault = 10;
// Key in semitones.
inline constexpr int kKeyMin = -6;
inline constexpr int kKeyMax = 6;
inline constexpr int kKeyDefault = 0;

// "Offset +250 ms", "Offset 0 ms", "Offset -40 ms".
QString offsetText(int milliseconds);
// "Speed 1.5×", "Speed 1.0×" for the speed slider's value.
QString speedText(int tenths);
// "Key +2", "Key 0", "Key -3".
QString keyText(int semitones);

}  // namespace syllabeat::player
