#pragma once
// The pitch of a recorded tone: the strongest frequency in a second of it.

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace syllabeat::testing {

// The strongest frequency between lowHz and highHz in the second of `samples` (at `rate`)
// that begins at `first`: the peak of its Hann-windowed spectrum, scanned in 0.1 Hz steps.
// Nothing (0) when the recording is shorter than that.
inline double strongestHz(const std::vector<float>& samples, std::size_t first, int rate, double lowHz, double highHz) {
    const auto length = static_cast<std::size_t>(rate);
    if (first + length > samples.size()) return 0.0;
    std::vector<double> windowed(length);
    for (std::size_t i = 0; i < length; ++i)
        windowed[i] = samples[first + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (length - 1)));
    double bestHz = 0.0;
    double bestPower = -1.0;
    for (int step = 0; lowHz + step * 0.1 <= highHz; ++step) {
        const double hz = lowHz + step * 0.1;
        // Goertzel: one bin of the transform at exactly this frequency.
        const double coefficient = 2 * std::cos(2 * std::numbers::pi * hz / rate);
        double s1 = 0.0;
        double s2 = 0.0;
        for (const double v : windowed) {
            const double s0 = v + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        if (power > bestPower) bestPower = power, bestHz = hz;
    }
    return bestHz;
}

}  // namespace syllabeat::testing
