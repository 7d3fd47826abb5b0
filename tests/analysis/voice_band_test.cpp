// The voice band keeps the voice's frequencies, takes off the hum and the hiss, and moves nothing
// in time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "analysis/voice_band.h"
#include "synthetic_signal.h"

namespace syllabeat::analysis {
namespace {

double rmsOfMiddle(const std::vector<float>& samples) {
    // The middle half: away from the filters' start and end.
    double sum = 0.0;
    const std::size_t from = samples.size() / 4, to = 3 * samples.size() / 4;
    for (std::size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

struct BandCase {
    int sampleRate;
    double frequencyHz;
    double minGain, maxGain;
};

class VoiceBandGain : public ::testing::TestWithParam<BandCase> {};

TEST_P(VoiceBandGain, PassesTheVoiceAndDampsWhatLiesOutside) {
    const BandCase c = GetParam();
    std::vector<float> samples = testing::sine(c.sampleRate, 1.0, c.frequencyHz, 0.5);
    const double before = rmsOfMiddle(samples);
    ASSERT_TRUE(keepVoiceBand(samples, c.sampleRate, VoiceBand{}));
    const double gain = rmsOfMiddle(samples) / before;
    EXPECT_GE(gain, c.minGain) << c.frequencyHz << " Hz";
    EXPECT_LE(gain, c.maxGain) << c.frequencyHz << " Hz";
}

// Forward and backward, each cut-off is a fourth-order Butterworth's: half the amplitude at the
// cut-off, a twentieth an octave and a half beyond.
INSTANTIATE_TEST_SUITE_P(Frequencies, VoiceBandGain,
                         ::testing::Values(BandCase{22050, 700.0, 0.9, 1.01}, BandCase{44100, 700.0, 0.9, 1.01},
                                           BandCase{22050, 150.0, 0.4, 0.6}, BandCase{22050, 50.0, 0.0, 0.05},
                                           BandCase{44100, 9000.0, 0.0, 0.05}, BandCase{22050, 8000.0, 0.0, 0.1}));

TEST(VoiceBand, LeavesAClickWhereItWas) {
    const int rate = 22050;
    std::vector<float> samples(rate, 0.0f);
    samples[10000] = 1.0f;
    ASSERT_TRUE(keepVoiceBand(samples, rate, VoiceBand{}));
    const auto peak =
        std::max_element(samples.begin(), samples.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_EQ(peak - samples.begin(), 10000);
}

TEST(VoiceBand, StopsWhenCancelled) {
    std::vector<float> samples = testing::sine(22050, 1.0, 700.0, 0.5);
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(keepVoiceBand(samples, 22050, VoiceBand{}, &cancel));
}

}  // namespace
}  // namespace syllabeat::analysis
