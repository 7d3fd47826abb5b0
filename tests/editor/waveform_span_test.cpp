// What the edit dialog's waveform shows and what Space plays, from the syllable's time and
// its neighbours'.
#include <gtest/gtest.h>

#include "editor/waveform_span.h"

namespace syllabeat::editor {
namespace {

TEST(WaveformSpan, ShowsTheNeighboursWithRoomOnEitherSide) {
    const struct {
        const char* name;
        std::optional<int> before, edited, after;
        SongStretch span;
    } cases[] = {
        {"between its neighbours", 1000, 1500, 2000, {0.5, 2.5}},
        {"the first: from the edited time", std::nullopt, 1500, 2000, {1.0, 2.5}},
        {"near the start: never before 0", 200, 300, 900, {0.0, 1.4}},
        {"the last: what Space plays", 1000, 1500, std::nullopt, {0.5, 5.0}},
        {"out of order: all of them", 3000, 1500, 2000, {1.0, 3.5}},
        {"no time yet: between the neighbours", 1000, std::nullopt, 2000, {0.5, 2.5}},
        {"nothing timed", std::nullopt, std::nullopt, std::nullopt, {0.0, 3.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SongStretch span = waveformSpan(c.before, c.edited, c.after, 3.0);
        EXPECT_DOUBLE_EQ(span.fromSeconds, c.span.fromSeconds);
        EXPECT_DOUBLE_EQ(span.toSeconds, c.span.toSeconds);
    }
}

TEST(WaveformSpan, SpacePlaysToTheNextSyllableOrAFewSeconds) {
    const struct {
        const char* name;
        int edited;
        std::optional<double> after;
        SongStretch range;
    } cases[] = {
        {"to the next syllable", 1500, 2000, {1.5, 2.0}},
        {"the last syllable: three seconds", 1500, std::nullopt, {1.5, 4.5}},
        {"the next one earlier: three seconds", 1500, 1200, {1.5, 4.5}},
        {"the same time: three seconds", 1500, 1500, {1.5, 4.5}},
        {"a time before the start plays from it", -200, 500, {0.0, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stretchToNext(c.edited, c.after, 3.0), c.range);
    }
}

}  // namespace
}  // namespace syllabeat::editor
