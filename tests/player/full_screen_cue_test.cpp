// What full screen shows between the lines: the song's lines from its table, and the title
// and countdown at each display time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/full_screen_cue.h"

namespace syllabeat::player {
namespace {

lyrics::Sylls tableOf(const std::vector<std::pair<std::string, double>>& syllables) {
    lyrics::Sylls table;
    int slot = 1;
    for (const auto& [text, time] : syllables) {
        table.SetText(slot, lyrics::SlotValue::fromText(text));
        table.SetTime(slot, lyrics::SlotValue::fromNumber(time));
        ++slot;
    }
    return table;
}

// A line at 4 s, one at 5 s, a blank line, a pause of 8 s, then two lines 2.9 s apart.
const std::vector<std::pair<std::string, double>> kSong = {
    {"Hel", 4000}, {"lo\r\n", 4300},   {"world\r\n", 5000}, {"\r\n", 6000},
    {"Af", 14000}, {"ter\r\n", 14500}, {"near", 18000},
};

TEST(SungLines, EndWithTheirLastSyllableAtMostFiveCharactersASecond) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, double>> syllables;
        std::vector<SungLine> lines;
    };
    const Case cases[] = {
        {"a song", kSong, {{4000, 4700}, {5000, 6000}, {14000, 15100}, {18000, 18800}}},
        {"trailing spaces are not sung", {{"oh  \r\n", 1000}, {"yes", 5000}}, {{1000, 1400}, {5000, 5600}}},
        {"breaks of each kind",
         {{"a\r", 1000}, {"b\n", 2000}, {"c\r\n", 3000}},
         {{1000, 1200}, {2000, 2200}, {3000, 3200}}},
        {"an untimed line waits for the one above", {{"a\n", 3000}, {"b\n", 0}}, {{3000, 3200}, {3000, 3000}}},
        {"nothing sung", {{"\r\n", 1000}, {"  \r\n", 2000}}, {}},
        {"no syllables", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const lyrics::Sylls table = tableOf(c.syllables);
        EXPECT_EQ(sungLines(table, static_cast<int>(c.syllables.size())), c.lines);
    }
}

TEST(FullScreenCueAt, TitleBeforeTheFirstLineAndDotsInTheLastSecondsBeforeALongPause) {
    const std::vector<SungLine> lines = sungLines(tableOf(kSong), static_cast<int>(kSong.size()));
    struct Case {
        double displayMs;
        FullScreenCue cue;
        std::optional<double> nextChangeMs;
    };
    const Case cases[] = {
        {-500, {true, 0}, 1000},
        {0, {true, 0}, 1000},
        {999, {true, 0}, 1000},
        {1000, {true, 3}, 2000},
        {1999, {true, 3}, 2000},
        {2000, {true, 2}, 3000},
        {3000, {true, 1}, 4000},
        {3999, {true, 1}, 4000},
        {4000, {false, 0}, 5000},
        {4500, {false, 0}, 5000},   // the pause before the second line is short
        {6500, {false, 0}, 11000},  // a long pause: nothing until its last three seconds
        {10999, {false, 0}, 11000},
        {11000, {false, 3}, 12000},
        {12500, {false, 2}, 13000},
        {13999, {false, 1}, 14000},
        {14000, {false, 0}, 18000},
        {16000, {false, 0}, 18000},
        {17500, {false, 0}, 18000},
        {18000, {false, 0}, std::nullopt},
        {30000, {false, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.displayMs) + " ms");
        EXPECT_EQ(fullScreenCueAt(lines, c.displayMs), c.cue);
        EXPECT_EQ(nextCueChangeMs(lines, c.displayMs), c.nextChangeMs);
    }
    // A song that starts within three seconds counts down from fewer dots; no lines, no cue.
    EXPECT_EQ(fullScreenCueAt({{1500, 1900}}, 0), (FullScreenCue{true, 2}));
    EXPECT_FALSE(fullScreenCueAt({}, 0).shown());
}

}  // namespace
}  // namespace syllabeat::player
