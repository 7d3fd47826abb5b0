#pragma once
// The arithmetic of the highlight: the display time the loop compares with syllable times,
// and the two slider inputs that feed it.

#include <cmath>
#include <cstdint>

namespace syllabeat::player {

// The fixed lead, in milliseconds, added to the offset slider's value.
constexpr double kFixedLeadMs = 100.0;

// ⌊P × TheOffset⌋ + Correct + 100, P in seconds.
inline double displayTime(double positionSeconds, std::int16_t theOffset, double correct) {
    return std::floor(positionSeconds * theOffset) + correct + kFixedLeadMs;
}

// TheOffset for the speed slider's value v (1..22, 10 normal): 1000 / (v / 10), rounded to
// the nearest whole number.
inline std::int16_t theOffsetForSpeed(int sliderValue) {
    return static_cast<std::int16_t>(std::lround(1000.0 / (sliderValue / 10.0)));
}

// The component's rate for the speed slider's value.
inline double rateForSpeed(int sliderValue) { return sliderValue / 10.0; }

}  // namespace syllabeat::player
