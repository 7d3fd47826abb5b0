// The lag of key presses after clicks: its median and spread, unmoved by missed, doubled and
// implausible presses; and a press dated back by it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/tap_lag.h"

namespace syllabeat::analysis {
namespace {

// 16 clicks 0.8 s apart, each pressed 150 ms later with these deviations: symmetric around 0,
// so the median lag is 150 ms and the median absolute deviation 17.5 ms.
const std::vector<double> kDeviationsS{0.000,  0.010, -0.010, 0.020, -0.020, 0.030, -0.030, 0.040,
                                       -0.040, 0.005, -0.005, 0.015, -0.015, 0.025, -0.025, 0.000};

double clickAt(std::size_t i) { return 1.0 + 0.8 * double(i); }

std::vector<double> clicks() {
    std::vector<double> times;
    for (std::size_t i = 0; i < kDeviationsS.size(); ++i) times.push_back(clickAt(i));
    return times;
}

struct LagCase {
    std::string name;
    std::vector<std::size_t> missed;  // clicks with no press
    std::vector<double> extraPresses;
    double minMedianS, maxMedianS;
    int pairs;
};

std::vector<double> presses(const LagCase& c) {
    std::vector<double> times;
    for (std::size_t i = 0; i < kDeviationsS.size(); ++i) {
        if (std::find(c.missed.begin(), c.missed.end(), i) == c.missed.end()) {
            times.push_back(clickAt(i) + 0.150 + kDeviationsS[i]);
        }
    }
    times.insert(times.end(), c.extraPresses.begin(), c.extraPresses.end());
    return times;
}

class TapLagOfPresses : public ::testing::TestWithParam<LagCase> {};

TEST_P(TapLagOfPresses, MedianStaysWhereThePlausiblePressesPutIt) {
    const LagCase& c = GetParam();
    const auto lag = estimateTapLag(clicks(), presses(c));
    ASSERT_TRUE(lag.has_value());
    EXPECT_GE(lag->medianS, c.minMedianS - 1e-9);
    EXPECT_LE(lag->medianS, c.maxMedianS + 1e-9);
    EXPECT_EQ(lag->pairs, c.pairs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TapLagOfPresses,
    ::testing::Values(
        LagCase{"EveryClickPressedOnce", {}, {}, 0.150, 0.150, 16},
        // Without +10, -30 and -15 ms the middle moves by at most one step.
        LagCase{"ThreeClicksMissed", {1, 6, 11}, {}, 0.145, 0.155, 13},
        // A second press 70 ms after the first on four clicks (a bounce, a repeat).
        LagCase{"FourClicksPressedTwice",
                {},
                {clickAt(0) + 0.220, clickAt(4) + 0.200, clickAt(8) + 0.180, clickAt(12) + 0.205},
                0.150,
                0.150,
                16},
        // Before the first click, 450 ms after one, and 390 ms after one already pressed.
        LagCase{"ImplausiblePressesIgnored", {}, {0.5, clickAt(5) + 0.450, clickAt(9) + 0.390}, 0.150, 0.150, 16},
        // Its click missed, a press 450 ms late stands for it: it counts for nothing.
        LagCase{"ALatePressInPlaceOfAMissedOne", {3}, {clickAt(3) + 0.450}, 0.145, 0.150, 15},
        // Its click missed, a press 100 ms ahead of the next click belongs to that one, not
        // to the click 700 ms before it; that click's own press comes later and counts not.
        LagCase{"APressAheadOfItsClick", {3}, {clickAt(4) - 0.100}, 0.150, 0.150, 15}),
    [](const ::testing::TestParamInfo<LagCase>& p) { return p.param.name; });

TEST(TapLag, SpreadIsTheMedianAbsoluteDeviation) {
    const auto lag = estimateTapLag(clicks(), presses(LagCase{}));
    ASSERT_TRUE(lag.has_value());
    EXPECT_NEAR(lag->spreadS, 0.0175, 1e-9);
}

TEST(TapLag, PressesAndClicksInAnyOrder) {
    std::vector<double> c = clicks(), p = presses(LagCase{});
    std::reverse(c.begin(), c.end());
    std::reverse(p.begin(), p.end());
    const auto lag = estimateTapLag(c, p);
    ASSERT_TRUE(lag.has_value());
    EXPECT_NEAR(lag->medianS, 0.150, 1e-9);
}

TEST(TapLag, PressesWithTheBeatGiveANegativeLag) {
    // Pressed ahead of every click by 40 ms, as people do who follow a steady beat.
    std::vector<double> ahead;
    for (const double click : clicks()) ahead.push_back(click - 0.040);
    const auto lag = estimateTapLag(clicks(), ahead);
    ASSERT_TRUE(lag.has_value());
    EXPECT_NEAR(lag->medianS, -0.040, 1e-9);
    EXPECT_EQ(lag->pairs, 16);
}

TEST(TapLag, NothingWhenNoPressBelongsToAClick) {
    EXPECT_FALSE(estimateTapLag(clicks(), {}).has_value());
    EXPECT_FALSE(estimateTapLag({}, std::vector<double>{1.0, 2.0}).has_value());
    EXPECT_FALSE(estimateTapLag(std::vector<double>{1.0, 2.0}, std::vector<double>{0.5, 1.45, 2.41}).has_value());
}

TEST(TapLag, PressDatedBackNeverBeforeTheFloor) {
    struct Case {
        double press, lag, floor, expected;
    };
    for (const Case& c : {Case{1.00, 0.15, 0.00, 0.85}, Case{1.00, 0.15, 0.90, 0.90}, Case{0.10, 0.15, 0.00, 0.00},
                          Case{1.00, 0.00, 0.00, 1.00}}) {
        EXPECT_DOUBLE_EQ(datePressBack(c.press, c.lag, c.floor), c.expected) << c.press << " " << c.floor;
    }
}

}  // namespace
}  // namespace syllabeat::analysis
