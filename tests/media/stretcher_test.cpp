// SoundTouch's output mapped back to source time: a click in the source comes out where
// the stretcher says that source time is, at every speed (its delay and shift included).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "media/engine_format.h"
#include "media/stretcher.h"

namespace syllabeat::media {
namespace {

constexpr int kClickFrames = 441;

class StretcherTiming : public ::testing::TestWithParam<double> {};

TEST_P(StretcherTiming, ClicksComeOutWhereTheMapSays) {
    const double rate = GetParam();
    std::vector<float> click(kClickFrames);
    for (int i = 0; i < kClickFrames; ++i)
        click[static_cast<size_t>(i)] =
            static_cast<float>(std::sin(2 * M_PI * 2000.0 * i / kSampleRate) * std::sin(M_PI * i / kClickFrames));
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
    stretcher.reset(rate);
    std::vector<float> output;
    std::vector<float> buffer(4096 * kChannels);
    for (int fed = 0; fed < frames; fed += 1024) {
        stretcher.put(input.data() + static_cast<size_t>(fed) * kChannels, std::min(1024, frames - fed));
        while (const int got = stretcher.receive(buffer.data(), 4096))
            output.insert(output.end(), buffer.begin(), buffer.begin() + got * kChannels);
    }
    const auto outFrames = static_cast<int64_t>(output.size() / kChannels);
    double energy = 0.0;
    for (float v : click) energy += static_cast<double>(v) * v;

    std::vector<double> errorsMs;
    for (const int source : at) {
        const auto guess = static_cast<int64_t>(source / rate);
        double best = -1.0;
        int64_t found = -1;
        for (int64_t f = std::max<int64_t>(0, guess - 4000); f < std::min(outFrames - kClickFrames, guess + 4000);
             ++f) {
            double sum = 0.0;
            for (int i = 0; i < kClickFrames; i += 3)
                sum += output[static_cast<size_t>((f + i) * kChannels)] * click[static_cast<size_t>(i)];
            if (sum > best) best = sum, found = f;
        }
        if (found < 0 || best < 0.8 * energy / 3) continue;  // fell where the stretcher skips
        errorsMs.push_back((stretcher.sourceOfOutput(found) - static_cast<double>(source) / kSampleRate) * 1000.0);
    }
    ASSERT_GE(errorsMs.size(), at.size() / 4);  // at 2.2 over half the input is skipped
    std::vector<double> absolute;
    for (double e : errorsMs) absolute.push_back(std::fabs(e));
    std::sort(absolute.begin(), absolute.end());
    EXPECT_LT(absolute[absolute.size() / 2], 2.0) << "median error at rate " << rate;
    EXPECT_LT(absolute[absolute.size() * 9 / 10], 5.0) << "90th percentile at rate " << rate;
}

INSTANTIATE_TEST_SUITE_P(Rates, StretcherTiming, ::testing::Values(0.1, 0.5, 0.8, 1.2, 1.5, 2.2),
                         [](const auto& param) {
                             return "rate_" + std::to_string(static_cast<int>(std::lround(param.param * 10)));
                         });

}  // namespace
}  // namespace syllabeat::media
