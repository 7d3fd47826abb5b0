// SoundTouch's output mapped back to source time: a click in the source comes out where
// the stretcher says that source time is, at every speed and key (its delay and shift
// included).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <ostream>
#include <string>
#include <vector>

#include "media/engine_format.h"
#include "media/stretcher.h"

namespace syllabeat::media {
namespace {

constexpr int kClickFrames = 441;
constexpr double kClickHz = 2000.0;

struct Setting {
    double rate;
    int semitones;
};

void PrintTo(const Setting& setting, std::ostream* os) {
    *os << "speed " << setting.rate << ", key " << setting.semitones;
}

// A tone burst under a half-sine envelope, as it leaves the stretcher: a key change
// resamples it, so it comes out shorter or longer and higher or lower by the pitch factor.
std::vector<float> burst(double pitch) {
    const int frames = static_cast<int>(std::lround(kClickFrames / pitch));
    std::vector<float> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        out[static_cast<size_t>(i)] =
            static_cast<float>(std::sin(2 * M_PI * kClickHz * pitch * i / kSampleRate) * std::sin(M_PI * i / frames));
    return out;
}

class StretcherTiming : public ::testing::TestWithParam<Setting> {};

TEST_P(StretcherTiming, ClicksComeOutWhereTheMapSays) {
    const auto [rate, semitones] = GetParam();
    const double pitch = std::pow(2.0, semitones / 12.0);
    const std::vector<float> click = burst(1.0);
    const std::vector<float> heard = burst(pitch);
    const auto heardFrames = static_cast<int>(heard.size());
    const int frames = kSampleRate * 12;
    std::vector<float> input(static_cast<size_t>(frames) * kChannels, 0.0f);
    std::vector<int> at;
    for (int s = kSampleRate / 2; s + kClickFrames < frames - kSampleRate; s += kSampleRate / 4 + 97) {
        at.push_back(s);
        for (int i = 0; i < kClickFrames; ++i)
            for (int c = 0; c < kChannels; ++c)
                input[static_cast<size_t>((s + i) * kChannels + c)] = click[static_cast<size_t>(i)];
    }
    Stretcher stretcher;
    stretcher.reset(rate, semitones);
    std::vector<float> output;
    std::vector<float> buffer(4096 * kChannels);
    for (int fed = 0; fed < frames; fed += 1024) {
        stretcher.put(input.data() + static_cast<size_t>(fed) * kChannels, std::min(1024, frames - fed));
        while (const int got = stretcher.receive(buffer.data(), 4096))
            output.insert(output.end(), buffer.begin(), buffer.begin() + got * kChannels);
    }
    const auto outFrames = static_cast<int64_t>(output.size() / kChannels);
    // The stretcher's overlaps leave the burst's phase anywhere: match it in quadrature.
    std::vector<std::complex<double>> probe(heard.size());
    double energy = 0.0;
    for (int i = 0; i < heardFrames; ++i) {
        const double envelope = std::sin(M_PI * i / heardFrames);
        probe[static_cast<size_t>(i)] = std::polar(envelope, -2 * M_PI * kClickHz * pitch * i / kSampleRate);
        energy += static_cast<double>(heard[static_cast<size_t>(i)]) * heard[static_cast<size_t>(i)];
    }

    std::vector<double> errorsMs;
    for (const int source : at) {
        const auto guess = static_cast<int64_t>(source / rate);
        double best = -1.0;
        int64_t found = -1;
        for (int64_t f = std::max<int64_t>(0, guess - 4000); f < std::min(outFrames - heardFrames, guess + 4000); ++f) {
            std::complex<double> sum;
            for (int i = 0; i < heardFrames; i += 3)
                sum += static_cast<double>(output[static_cast<size_t>((f + i) * kChannels)]) *
                       probe[static_cast<size_t>(i)];
            if (std::abs(sum) > best) best = std::abs(sum), found = f;
        }
        if (found < 0 || best < 0.8 * energy / 3) continue;  // fell where the stretcher skips
        errorsMs.push_back((stretcher.sourceOfOutput(found) - static_cast<double>(source) / kSampleRate) * 1000.0);
    }
    // At 2.2 over half the input is skipped; a key down at that speed stretches further still.
    const double stretch = rate / pitch;
    ASSERT_GE(errorsMs.size(), at.size() / (stretch > 2.2 ? 6 : 4));
    std::vector<double> absolute;
    for (double e : errorsMs) absolute.push_back(std::fabs(e));
    std::sort(absolute.begin(), absolute.end());
    std::vector<double> sorted = errorsMs;
    std::sort(sorted.begin(), sorted.end());
    RecordProperty("median_error_ms", std::to_string(sorted[sorted.size() / 2]));
    EXPECT_LT(absolute[absolute.size() / 2], 2.0) << "median error, signed " << sorted[sorted.size() / 2];
    EXPECT_LT(absolute[absolute.size() * 9 / 10], 5.0) << "90th percentile";
}

INSTANTIATE_TEST_SUITE_P(Settings, StretcherTiming,
                         ::testing::Values(Setting{0.1, 0}, Setting{0.5, 0}, Setting{0.8, 0}, Setting{1.2, 0},
                                           Setting{1.5, 0}, Setting{2.2, 0}, Setting{1.0, 2}, Setting{1.5, -3},
                                           Setting{1.0, -6}, Setting{1.0, 6}, Setting{0.5, 4}, Setting{2.2, -6}),
                         [](const auto& param) {
                             const int key = param.param.semitones;
                             return "rate_" + std::to_string(static_cast<int>(std::lround(param.param.rate * 10))) +
                                    "_key_" + (key < 0 ? "down_" : "up_") + std::to_string(std::abs(key));
                         });

}  // namespace
}  // namespace syllabeat::media
