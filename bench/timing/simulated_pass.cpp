#include "simulated_pass.h"

#include <random>

#include "analysis/tap_lag.h"

namespace syllabeat::bench {

Pass simulatePass(const std::vector<double>& truthS, unsigned seed) {
    constexpr int kCalibrationClicks = 16;
    std::mt19937 random(seed);
    std::normal_distribution<double> jitter(0.0, kPressJitterS);
    std::vector<double> clicks, clickPresses;
    for (int k = 0; k < kCalibrationClicks; ++k) {
        clicks.push_back(1.0 + 0.75 * k);
        clickPresses.push_back(clicks.back() + kPressLagS + jitter(random));
    }
    Pass pass;
    const auto lag = analysis::estimateTapLag(clicks, clickPresses);
    pass.lagS = lag ? lag->medianS : 0.0;
    for (const double t : truthS) pass.pressesS.push_back(t + kPressLagS + jitter(random));
    for (const double press : pass.pressesS) {
        const double floor = pass.calibratedS.empty() ? 0.0 : pass.calibratedS.back();
        pass.calibratedS.push_back(analysis::datePressBack(press, pass.lagS, floor));
    }
    return pass;
}

}  // namespace syllabeat::bench
