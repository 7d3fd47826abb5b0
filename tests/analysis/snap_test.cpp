// Snapping a tapped time to the nearest onset: within the window, ties to the earlier, never
// past the neighbours, and a whole song kept in order.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "analysis/snap.h"

namespace syllabeat::analysis {
namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();

struct SnapCase {
    std::string name;
    std::vector<double> onsets;
    double time, lower, upper;
    double expected;
};

class SnapOne : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapOne, TakesTheNearestAllowedOnset) {
    const SnapCase& c = GetParam();
    EXPECT_DOUBLE_EQ(snapTime(c.onsets, c.time, c.lower, c.upper), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapOne,
    ::testing::Values(SnapCase{"NearestOfTwo", {0.90, 1.05, 1.30}, 1.00, -kNone, kNone, 1.05},
                      SnapCase{"NearestBefore", {0.96, 1.10}, 1.00, -kNone, kNone, 0.96},
                      SnapCase{"OnTheOnsetItself", {1.00, 1.01}, 1.00, -kNone, kNone, 1.00},
                      SnapCase{"TieGoesToTheEarlier", {0.95, 1.05}, 1.00, -kNone, kNone, 0.95},
                      SnapCase{"JustInsideTheWindow", {1.115}, 1.00, -kNone, kNone, 1.115},
                      SnapCase{"OutsideTheWindowStays", {0.87, 1.13}, 1.00, -kNone, kNone, 1.00},
                      SnapCase{"NoOnsetsStays", {}, 1.00, -kNone, kNone, 1.00},
                      SnapCase{"LowerBoundSkipsToTheFarther", {0.97, 1.08}, 1.00, 0.98, kNone, 1.08},
                      SnapCase{"OnsetOnTheLowerBoundIsSkipped", {0.98, 1.10}, 1.00, 0.98, kNone, 1.10},
                      SnapCase{"UpperBoundSkipsToTheFarther", {0.92, 1.02}, 1.00, -kNone, 1.01, 0.92},
                      SnapCase{"OnsetOnTheUpperBoundIsSkipped", {0.90, 1.01}, 1.00, -kNone, 1.01, 0.90},
                      SnapCase{"BothBoundsLeaveNothing", {0.95, 1.05}, 1.00, 0.96, 1.04, 1.00},
                      SnapCase{"BoundBeyondTheTime", {1.02, 1.06, 1.09}, 1.00, 1.05, kNone, 1.06}),
    [](const ::testing::TestParamInfo<SnapCase>& p) { return p.param.name; });

TEST(SnapSong, EachTimeBoundedByTheSnappedPreviousAndTheNextAsTapped) {
    // The second time would take 1.02 too; the first has it already, so it takes the next one.
    // The third's nearest onset (1.50) lies past the fourth time as tapped: it stays.
    const std::vector<double> onsets{1.02, 1.12, 1.50, 2.00};
    const std::vector<double> times{1.00, 1.04, 1.45, 1.48, 1.98};
    EXPECT_EQ(snapTimes(onsets, times), (std::vector<double>{1.02, 1.12, 1.45, 1.50, 2.00}));
}

TEST(SnapSong, TimesInOrderStayInOrder) {
    const std::vector<double> onsets{0.10, 0.31, 0.33, 0.52, 0.70, 0.71, 0.72, 1.40};
    const std::vector<double> times{0.05, 0.30, 0.32, 0.34, 0.69, 0.70, 0.70, 0.73, 1.30, 1.41};
    const std::vector<double> snapped = snapTimes(onsets, times);
    ASSERT_EQ(snapped.size(), times.size());
    for (std::size_t i = 1; i < snapped.size(); ++i) EXPECT_LE(snapped[i - 1], snapped[i]) << "at " << i;
}

TEST(SnapSong, WithoutOnsetsNothingChanges) {
    const std::vector<double> times{0.5, 0.9, 0.9, 1.7};
    EXPECT_EQ(snapTimes({}, times), times);
    EXPECT_TRUE(snapTimes(std::vector<double>{1.0}, {}).empty());
}

}  // namespace
}  // namespace syllabeat::analysis
