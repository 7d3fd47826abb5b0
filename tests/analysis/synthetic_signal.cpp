#include "synthetic_signal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>

namespace syllabeat::analysis::testing {

std::vector<float> burstSignal(int sampleRate, double lengthS, const std::vector<Burst>& bursts) {
    std::vector<float> samples(static_cast<std::size_t>(lengthS * sampleRate), 0.0f);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    for (const Burst& burst : bursts) {
        const auto first = static_cast<std::size_t>(std::llround(burst.startS * sampleRate));
        const auto count = static_cast<std::size_t>(burst.lengthS * sampleRate);
        const double riseSamples = 0.002 * sampleRate;
        for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const double envelope = std::min(1.0, static_cast<double>(i) / riseSamples) *
                                    std::exp(-3.0 * static_cast<double>(i) / static_cast<double>(count));
            const double value = burst.sound == BurstSound::Tone
                                     ? std::sin(2.0 * std::numbers::pi * burst.frequencyHz * t)
                                     : noise(random);
            samples[first + i] += static_cast<float>(burst.amplitude * envelope * value);
        }
    }
    return samples;
}

std::vector<float> heldNote(int sampleRate, double lengthS, double startS, double endS,
                            const std::vector<PitchStep>& steps, double amplitude) {
    std::vector<float> samples(static_cast<std::size_t>(lengthS * sampleRate), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        if (t < startS || t >= endS) continue;
        double frequencyHz = steps.empty() ? 440.0 : steps.front().frequencyHz;
        for (const PitchStep& step : steps) {
            if (step.atS <= t) frequencyHz = step.frequencyHz;
        }
        phase += 2.0 * std::numbers::pi * frequencyHz / sampleRate;
        const double envelope = std::min(1.0, (t - startS) / 0.002) * std::min(1.0, (endS - t) / 0.010);
        samples[i] = static_cast<float>(amplitude * envelope * std::sin(phase));
    }
    return samples;
}

std::vector<float> sine(int sampleRate, double lengthS, double frequencyHz, double amplitude) {
    std::vector<float> samples(static_cast<std::size_t>(lengthS * sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * frequencyHz * static_cast<double>(i) / sampleRate));
    }
    return samples;
}

}  // namespace syllabeat::analysis::testing
