// Two searches over one song: the onsets both find are confirmed, and a snap prefers them, so
// the strays a held note leaves do not pull a press away from the syllable's start.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/onsets.h"
#include "analysis/snap.h"
#include "synthetic_signal.h"

namespace syllabeat::analysis {
namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();

// A note starting at 0.50 s that steps from 440 to 660 Hz at 1.00 s without a break, as one
// syllable runs into the next, and ends at 1.50 s.
std::vector<float> twoSyllablesLegato(int sampleRate) {
    return testing::heldNote(sampleRate, 2.0, 0.50, 1.50, {{0.50, 440.0}, {1.00, 660.0}});
}

class HeldNote : public ::testing::TestWithParam<int> {};

TEST_P(HeldNote, StartConfirmedStepFoundStraysUnconfirmed) {
    const int rate = GetParam();
    const OnsetDetection found = detectOnsets(twoSyllablesLegato(rate), rate);
    ASSERT_TRUE(found.ok()) << found.error;
    ASSERT_EQ(found.confirmed.size(), found.timesS.size());
    bool startConfirmed = false, stepFound = false;
    for (std::size_t i = 0; i < found.timesS.size(); ++i) {
        const double t = found.timesS[i];
        if (std::abs(t - 0.50) <= 0.010) startConfirmed = startConfirmed || found.confirmed[i];
        if (std::abs(t - 1.00) <= 0.015) stepFound = true;
        if (t > 0.52 && t < 0.98) {
            EXPECT_FALSE(found.confirmed[i]) << "a stray inside the held note at " << t;
        }
    }
    EXPECT_TRUE(startConfirmed) << ::testing::PrintToString(found.timesS);
    EXPECT_TRUE(stepFound) << ::testing::PrintToString(found.timesS);
}

TEST_P(HeldNote, APressNearAStraySnapsToTheStart) {
    const int rate = GetParam();
    const OnsetDetection found = detectOnsets(twoSyllablesLegato(rate), rate);
    ASSERT_TRUE(found.ok()) << found.error;
    // 0.60 s lies nearer the held note's strays than its start, within the window of both.
    EXPECT_NEAR(snapTimeToDetection(found, 0.60), 0.50, 0.010);
    EXPECT_NEAR(snapTimesToDetection(found, std::vector<double>{0.60, 1.05})[1], 1.00, 0.015);
}

TEST_P(HeldNote, OneSearchConfirmsEverything) {
    const int rate = GetParam();
    OnsetOptions options;
    options.confirmMethod.clear();
    const OnsetDetection found = detectOnsets(twoSyllablesLegato(rate), rate, options);
    ASSERT_TRUE(found.ok()) << found.error;
    ASSERT_FALSE(found.timesS.empty());
    EXPECT_EQ(found.confirmed, std::vector<bool>(found.timesS.size(), true));
}

INSTANTIATE_TEST_SUITE_P(Rates, HeldNote, ::testing::Values(22050, 44100));

TEST(ConfirmedOnsets, AnUnknownSecondMethodIsRefused) {
    OnsetOptions options;
    options.confirmMethod = "guesswork";
    const OnsetDetection found = detectOnsets(twoSyllablesLegato(22050), 22050, options);
    EXPECT_FALSE(found.ok());
    EXPECT_NE(found.error.find("guesswork"), std::string::npos);
}

struct PreferCase {
    std::string name;
    std::vector<double> onsets;
    std::vector<bool> confirmed;
    double time, lower, upper;
    double expected;
};

class SnapPreferringConfirmed : public ::testing::TestWithParam<PreferCase> {};

TEST_P(SnapPreferringConfirmed, TakesTheNearestConfirmedElseTheNearest) {
    const PreferCase& c = GetParam();
    OnsetDetection onsets;
    onsets.timesS = c.onsets;
    onsets.confirmed = c.confirmed;
    EXPECT_DOUBLE_EQ(snapTimeToDetection(onsets, c.time, c.lower, c.upper), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapPreferringConfirmed,
    ::testing::Values(
        PreferCase{"ConfirmedBeatsANearerStray", {0.93, 1.02}, {true, false}, 1.00, -kNone, kNone, 0.93},
        PreferCase{"NearestOfTwoConfirmed", {0.93, 0.99, 1.04}, {true, false, true}, 1.00, -kNone, kNone, 1.04},
        PreferCase{"StrayWhenNoConfirmedInTheWindow", {0.85, 1.03}, {true, false}, 1.00, -kNone, kNone, 1.03},
        PreferCase{"StrayWhenTheConfirmedIsPastABound", {0.97, 1.04}, {true, false}, 1.00, 0.98, kNone, 1.04},
        PreferCase{"StaysWhenNothingIsAllowed", {0.97, 1.04}, {true, false}, 1.00, 0.98, 1.03, 1.00},
        PreferCase{"WithoutFlagsTheNearestWins", {0.96, 1.03}, {}, 1.00, -kNone, kNone, 1.03},
        PreferCase{"NoOnsetsStays", {}, {}, 1.00, -kNone, kNone, 1.00}),
    [](const ::testing::TestParamInfo<PreferCase>& p) { return p.param.name; });

TEST(SnapSongPreferringConfirmed, TwoTimesNeverShareAnOnset) {
    // Both times want the confirmed 1.00; the first has it, so the second takes the stray.
    OnsetDetection onsets;
    onsets.timesS = {1.00, 1.06};
    onsets.confirmed = {true, false};
    EXPECT_EQ(snapTimesToDetection(onsets, std::vector<double>{0.99, 1.03}), (std::vector<double>{1.00, 1.06}));
}

}  // namespace
}  // namespace syllabeat::analysis
