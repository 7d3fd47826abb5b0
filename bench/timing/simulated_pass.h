#pragma once
// A simulated person timing a song: a 16-click calibration run, then a press for each syllable
// 150 ms after its start with a Gaussian spread of 40 ms, each dated back by the lag the
// calibration measured, as the editor dates them.

#include <vector>

namespace syllabeat::bench {

inline constexpr double kPressLagS = 0.150;     // how late the simulated person presses
inline constexpr double kPressJitterS = 0.040;  // and how unevenly

struct Pass {
    std::vector<double> pressesS;
    std::vector<double> calibratedS;
    double lagS = 0.0;
};

Pass simulatePass(const std::vector<double>& truthS, unsigned seed);

}  // namespace syllabeat::bench
