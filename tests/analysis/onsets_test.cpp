// Onsets of silence with bursts at known times: each burst found close to its start, nothing
// in the silence, and a detection that can be cancelled or refused.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/onsets.h"
#include "synthetic_signal.h"

namespace syllabeat::analysis {
namespace {

using testing::Burst;
using testing::BurstSound;

struct BurstCase {
    std::string name;
    int sampleRate;
    BurstSound sound;
    bool voiceBandOnly;
    double toleranceS;  // aubio dates an onset to the start of its hop: up to a hop (5.8 ms) early
};

class OnsetsOfBursts : public ::testing::TestWithParam<BurstCase> {};

TEST_P(OnsetsOfBursts, FindsEachBurstNearItsStartAndNothingElse) {
    const BurstCase c = GetParam();
    const std::vector<double> starts{0.50, 1.30, 2.10, 2.45, 3.60};
    std::vector<Burst> bursts;
    for (const double s : starts) bursts.push_back(Burst{s, 0.15, c.sound, 660.0, 0.5});
    const std::vector<float> signal = testing::burstSignal(c.sampleRate, 4.5, bursts);

    OnsetOptions options;
    options.voiceBandOnly = c.voiceBandOnly;
    const OnsetDetection found = detectOnsets(signal, c.sampleRate, options);

    ASSERT_TRUE(found.ok()) << found.error;
    ASSERT_EQ(found.timesS.size(), starts.size()) << ::testing::PrintToString(found.timesS);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_NEAR(found.timesS[i], starts[i], c.toleranceS) << "burst " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, OnsetsOfBursts,
                         ::testing::Values(BurstCase{"ToneVoiceBand22k", 22050, BurstSound::Tone, true, 0.009},
                                           BurstCase{"NoiseVoiceBand22k", 22050, BurstSound::Noise, true, 0.009},
                                           BurstCase{"ToneVoiceBand44k", 44100, BurstSound::Tone, true, 0.009},
                                           BurstCase{"NoiseWholeBand44k", 44100, BurstSound::Noise, false, 0.009}),
                         [](const ::testing::TestParamInfo<BurstCase>& c) { return c.param.name; });

TEST(Onsets, SilenceHasNone) {
    const std::vector<float> silence(22050 * 3, 0.0f);
    const OnsetDetection found = detectOnsets(silence, 22050);
    ASSERT_TRUE(found.ok());
    EXPECT_TRUE(found.timesS.empty());
}

TEST(Onsets, BurstsCloserThanTheMinimumGapCountOnce) {
    const std::vector<float> signal =
        testing::burstSignal(22050, 2.0, {Burst{0.50, 0.04, BurstSound::Noise}, Burst{0.56, 0.04, BurstSound::Noise}});
    for (const auto& [minGapMs, expected] :
         {std::pair{100.0, std::vector<double>{0.50}}, std::pair{20.0, std::vector<double>{0.50, 0.56}}}) {
        OnsetOptions options;
        options.minGapMs = minGapMs;
        const OnsetDetection found = detectOnsets(signal, 22050, options);
        ASSERT_TRUE(found.ok());
        ASSERT_EQ(found.timesS.size(), expected.size()) << minGapMs << ": " << ::testing::PrintToString(found.timesS);
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(found.timesS[i], expected[i], 0.009);
    }
}

TEST(Onsets, HopOfAboutSixMillisecondsUnlessGiven) {
    struct Case {
        int hop, buffer, rate, expectedHop, expectedBuffer;
    };
    for (const Case& c :
         {Case{0, 0, 22050, 128, 256}, Case{0, 0, 44100, 256, 512}, Case{0, 0, 48000, 256, 512},
          Case{0, 0, 8000, 32, 64}, Case{512, 0, 22050, 512, 1024}, Case{256, 2048, 44100, 256, 2048}}) {
        OnsetOptions options;
        options.hopSize = c.hop;
        options.bufferSize = c.buffer;
        EXPECT_EQ(hopSizeFor(options, c.rate), c.expectedHop) << c.rate;
        EXPECT_EQ(bufferSizeFor(options, c.rate), c.expectedBuffer) << c.rate;
    }
}

TEST(Onsets, ACancelledDetectionReturnsNoTimes) {
    const std::vector<float> signal = testing::burstSignal(22050, 2.0, {Burst{0.5}});
    const std::atomic<bool> cancel{true};
    for (const bool voiceBandOnly : {true, false}) {
        OnsetOptions options;
        options.voiceBandOnly = voiceBandOnly;
        const OnsetDetection found = detectOnsets(signal, 22050, options, &cancel);
        EXPECT_TRUE(found.cancelled);
        EXPECT_FALSE(found.ok());
        EXPECT_TRUE(found.timesS.empty());
    }
}

TEST(Onsets, RefusesWhatItCannotSetUpWithAPlainSentence) {
    const std::vector<float> signal(1000, 0.0f);
    OnsetOptions unknownMethod;
    unknownMethod.method = "guesswork";
    OnsetOptions noHop;
    noHop.hopSize = -1;
    for (const auto& [rate, options] :
         {std::pair{0, OnsetOptions{}}, std::pair{22050, unknownMethod}, std::pair{22050, noHop}}) {
        const OnsetDetection found = detectOnsets(signal, rate, options);
        EXPECT_FALSE(found.ok());
        EXPECT_FALSE(found.cancelled);
        EXPECT_FALSE(found.error.empty());
        EXPECT_EQ(found.error.back(), '.');
    }
}

}  // namespace
}  // namespace syllabeat::analysis
