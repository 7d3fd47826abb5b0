#pragma once
// The values the player's four sliders can hold. Plain numbers, so that the command line
// checks its options against them before any window exists.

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
// Vocals: per cent of the voice panned to the centre that is kept (100: the song as it is).
inline constexpr int kVocalsMin = 0;
inline constexpr int kVocalsMax = 100;
inline constexpr int kVocalsDefault = 100;
// The vocal guide: the song's instrumental, or its vocals in its place.
inline constexpr int kGuideInstrumental = 0;
inline constexpr int kGuideVocals = 1;

}  // namespace syllabeat::player
