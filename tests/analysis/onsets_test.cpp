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

// The signed offsets of the onsets nearest each start, in milliseconds.
std::vector<double> offsetsMs(const std::vector<double>& foundS, const std::vector<double>& startsS) {
    std::vector<double> offsets;
    for (const double start : startsS) {
        double best = 1e9;
        for (const double t : foundS) {
            if (std::fabs(t - start) < std::fabs(best)) best = t - start;
        }
        offsets.push_back(best * 1e3);
    }
    return offsets;
}

std::vector<double> burstStarts() {
    std::vector<double> starts;
    for (int i = 0; i < 12; ++i) starts.push_back(0.5 + 0.37 * i + 0.0013 * i * i);
    return starts;
}

TEST(Onsets, DatesBurstsCloseToTheirStartsOnAverage) {
    // Tones are found a little later into their rise than noise, so aubio's dating puts them
    // earlier: the mean of both comes within 4.5 ms of the starts, and none is late.
    double sumMs = 0.0;
    int count = 0;
    for (const int rate : {22050, 44100}) {
        for (const BurstSound sound : {BurstSound::Tone, BurstSound::Noise}) {
            std::vector<Burst> bursts;
            for (const double s : burstStarts()) bursts.push_back(Burst{s, 0.15, sound, 660.0, 0.5});
            const OnsetDetection found = detectOnsets(testing::burstSignal(rate, 5.5, bursts), rate);
            ASSERT_TRUE(found.ok()) << found.error;
            for (const double offsetMs : offsetsMs(found.timesS, burstStarts())) {
                EXPECT_LT(offsetMs, 2.0) << rate;
                sumMs += offsetMs;
                ++count;
            }
        }
    }
    EXPECT_NEAR(sumMs / count, 0.0, 4.5);
}

TEST(Onsets, AShorterDelayDatesEachOnsetLaterByTheDifference) {
    std::vector<Burst> bursts;
    for (const double s : burstStarts()) bursts.push_back(Burst{s, 0.15, BurstSound::Noise});
    const std::vector<float> signal = testing::burstSignal(22050, 5.5, bursts);
    OnsetOptions aubios;
    aubios.delayHops = 4.3;
    OnsetOptions shorter;
    shorter.delayHops = 3.3;
    const OnsetDetection early = detectOnsets(signal, 22050, aubios);
    const OnsetDetection late = detectOnsets(signal, 22050, shorter);
    ASSERT_TRUE(early.ok() && late.ok());
    ASSERT_EQ(early.timesS.size(), late.timesS.size());
    for (std::size_t i = 0; i < early.timesS.size(); ++i) {
        EXPECT_NEAR(late.timesS[i] - early.timesS[i], 128.0 / 22050.0, 1e-6) << i;
    }
}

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
