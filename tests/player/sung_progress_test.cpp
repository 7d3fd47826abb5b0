// The sung part of the lyrics at a display time: whole syllables before the current one and
// a share of the current one.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fake_media_player.h"
#include "player/display_time.h"
#include "player/highlight_driver.h"
#include "player/sung_progress.h"

namespace syllabeat::player {
namespace {

using lyrics::SlotValue;

struct Syllable {
    std::string text;
    std::optional<SlotValue> time;  // nothing leaves the cell empty
};

SlotValue ms(double value) { return SlotValue::fromNumber(value); }

SungProgress progressOf(const std::vector<Syllable>& syllables) {
    lyrics::Sylls table;
    table.ClearSlots(static_cast<int>(syllables.size()));
    int slot = 1;
    for (const Syllable& s : syllables) {
        table.SetText(slot, SlotValue::fromText(s.text));
        table.SetTime(slot, s.time.value_or(SlotValue()));
        ++slot;
    }
    return SungProgress(table, static_cast<int>(syllables.size()));
}

struct Expected {
    double displayMs;
    int syllable;
    long start;
    long length;
    double fraction;
};

void expectPoints(const SungProgress& progress, const std::vector<Expected>& cases) {
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.displayMs);
        const SungPoint point = progress.at(c.displayMs);
        EXPECT_EQ(point.syllable, c.syllable);
        EXPECT_EQ(point.start, c.start);
        EXPECT_EQ(point.length, c.length);
        EXPECT_NEAR(point.fraction, c.fraction, 1e-9);
    }
}

TEST(SungProgress, SplitsTheCurrentSyllableByItsTimeAtMostFiveCharactersASecond) {
    // "One " may take 800 ms (4 characters) of the 1000 before "two"; "two\r\n" has 1000
    // of its 1000; "three " would take 1200 but "four" comes after 500; the last one takes
    // its own 800.
    const SungProgress progress =
        progressOf({{"One ", ms(1000)}, {"two\r\n", ms(2000)}, {"three ", ms(3000)}, {"four", ms(3500)}});
    expectPoints(progress, {
                               {0, 0, 0, 0, 0.0},
                               {999.9, 0, 0, 0, 0.0},
                               {1000, 1, 0, 4, 0.0},
                               {1200, 1, 0, 4, 0.25},
                               {1600, 1, 0, 4, 0.75},
                               {1800, 1, 0, 4, 1.0},
                               {1999, 1, 0, 4, 1.0},
                               {2000, 2, 4, 5, 0.0},
                               {2500, 2, 4, 5, 0.5},
                               {2999, 2, 4, 5, 0.999},
                               {3100, 3, 9, 6, 0.2},
                               {3499, 3, 9, 6, 0.998},
                               {3500, 4, 15, 4, 0.0},
                               {3900, 4, 15, 4, 0.5},
                               {4300, 4, 15, 4, 1.0},
                               {90000, 4, 15, 4, 1.0},
                           });
}

TEST(SungProgress, TellsWhenTheNextSyllableBeginsAndWhetherTheColourMoves) {
    const SungProgress progress = progressOf({{"la", ms(1000)}, {"lu", ms(3000)}});
    struct Case {
        double displayMs;
        std::optional<double> nextStartMs;
        bool moving;
    };
    const Case cases[] = {{500, 1000, false},
                          {1100, 3000, true},
                          {1500, 3000, false},
                          {3100, std::nullopt, true},
                          {3400, std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayMs);
        const SungPoint point = progress.at(c.displayMs);
        EXPECT_EQ(point.nextStartMs, c.nextStartMs);
        EXPECT_EQ(point.moving(), c.moving);
    }
    EXPECT_DOUBLE_EQ(progress.at(1100).durationMs, 400.0);  // "la" at five characters a second
}

TEST(SungProgress, SyllablesWithoutATimeOrTextAreReachedWithTheOneBefore) {
    // An empty time cell, a time that is no number and one earlier than the syllable before
    // all count as reached when the syllable before is: that one is then sung at once.
    const SungProgress progress = progressOf({{"a", ms(1000)},
                                              {"b", std::nullopt},
                                              {"c", ms(2000)},
                                              {"d", SlotValue::fromText("soon")},
                                              {"", ms(3000)},
                                              {"e", ms(2500)},
                                              {"f", ms(4000)}});
    EXPECT_EQ(progress.syllableCount(), 7);
    expectPoints(progress, {
                               {1000, 2, 1, 1, 0.0},  // "a" passed at once, "b" goes on
                               {1100, 2, 1, 1, 0.5},
                               {2000, 4, 3, 1, 0.0},  // likewise "c" for "d"
                               {3000, 6, 4, 1, 0.0},  // the empty one passes, "e" is held up to 3000
                               {3100, 6, 4, 1, 0.5},
                               {4000, 7, 5, 1, 0.0},
                           });
    // A syllable without text is current until the next one: all before it is sung.
    expectPoints(progressOf({{"x", ms(1000)}, {"", ms(1500)}, {"y", ms(2000)}}), {{1600, 2, 1, 0, 1.0}});
}

TEST(SungProgress, FollowsTheClockTheOffsetAndTheSpeed) {
    // The display time is the song's milliseconds plus the offset and the fixed 100 ms lead,
    // at every speed.
    const SungProgress progress = progressOf({{"la ", ms(1000)}, {"lu ", ms(2000)}, {"li", ms(2400)}});
    struct Case {
        int speedSlider;
        double correct;
        double songSeconds;
        int syllable;
        double fraction;
    };
    const Case cases[] = {
        {10, 0, 1.2, 1, 0.5},                              // 1300: "la " takes 600 ms
        {10, 0, 0.85, 0, 0.0},                             // 950
        {10, 300, 0.9, 1, 0.5},                            // 1300
        {10, -200, 1.05, 0, 0.0},                          // 950
        {20, 0, 1.2, 1, 0.5},                              // twice as fast, still the song's own time
        {20, 0, 1.6, 1, 1.0},     {5, 0, 2.05, 2, 0.375},  // 2150 of "lu " from 2000, 400 ms before "li"
        {22, 250, 2.1, 3, 0.125},                          // 2450: "li" takes 400 ms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speedSlider << " " << c.correct << " " << c.songSeconds);
        syllabeat::testing::FakeMediaPlayer player;
        player.setRate(rateForSpeed(c.speedSlider));
        const std::int16_t theOffset = theOffsetForSpeed(c.speedSlider);
        const MediaClock clock(player, theOffset);
        player.setClock(c.songSeconds);
        const SungPoint point = progress.at(clock, theOffset, c.correct);
        EXPECT_EQ(point.syllable, c.syllable);
        EXPECT_NEAR(point.fraction, c.fraction, 0.003);  // the display time is whole milliseconds
    }
    syllabeat::testing::FakeMediaPlayer player;
    const std::int16_t theOffset = 1000;
    player.setClock(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(progress.at(MediaClock(player, theOffset), theOffset, 0).syllable, 0);
}

TEST(SungProgress, NothingIsSungWithoutSyllables) {
    const SungPoint point = SungProgress().at(5000);
    EXPECT_EQ(point.syllable, 0);
    EXPECT_FALSE(point.moving());
    EXPECT_FALSE(point.nextStartMs.has_value());
}

}  // namespace
}  // namespace syllabeat::player
