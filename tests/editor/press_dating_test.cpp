// When a NEXT SYLLABLE press dates its syllable: the press less the lag, never before the
// floor, and moved onto the onset in reach when onsets are given (each row has one at most, so
// the snap's choice among several is not what is tested here).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "../analysis/tone_evidence.h"
#include "editor/press_dating.h"

namespace syllabeat::editor {
namespace {

struct DatingRow {
    const char* name;
    double positionS;
    double lagMs;
    double floorMs;
    std::vector<double> onsetsS;
    double timeMs;
    std::optional<SnappedTime> snapped;
};

const DatingRow kRows[] = {
    {"no lag: the press's whole millisecond", 1.2345, 0, 0, {}, 1234, std::nullopt},
    {"the lag taken off", 1.2345, 150, 0, {}, 1084, std::nullopt},
    {"never before the previous syllable", 1.2345, 150, 1100, {}, 1100, std::nullopt},
    {"never before where the pass started, and still timed", 0.100, 150, 0, {}, 1, std::nullopt},
    {"a pass from later on: never before its start", 5.100, 150, 5000, {}, 5000, std::nullopt},
    {"snapped to the onset in reach", 1.2345, 150, 0, {0.9, 1.0605, 1.3}, 1060, SnappedTime{1084, 1060}},
    {"no onset within 120 ms: as pressed", 1.2345, 150, 0, {0.9, 1.3}, 1084, std::nullopt},
    {"an onset at or before the previous syllable is not taken", 1.2345, 150, 1070, {1.07, 1.25}, 1084, std::nullopt},
    {"the onset after the previous syllable instead", 1.2345, 150, 1070, {1.07, 1.15}, 1150, SnappedTime{1084, 1150}},
};

TEST(PressDating, TakesOffTheLagAboveTheFloorAndSnapsInReach) {
    for (const DatingRow& row : kRows) {
        SCOPED_TRACE(row.name);
        const analysis::StartEvidence onsets = analysis::testing::tonesOverSilence(row.onsetsS);
        const DatedPress dated = datePress(row.positionS, row.lagMs, row.floorMs, &onsets);
        EXPECT_EQ(dated.timeMs, row.timeMs);
        EXPECT_EQ(dated.snapped, row.snapped);
    }
}

}  // namespace
}  // namespace syllabeat::editor
