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

TEST(SungProgress, FillsASyllableOverItsTimeAndBeforeAPauseAtItsLinesPace) {
    // Line 1 is sung at 150, 300 and 200 ms a character (median 200) and ends before a pause;
    // line 2 is one syllable before a pause, with no pace of its own; line 3 paces itself at
    // 600 ms a character, its first syllable followed by a gap of exactly the pause's length.
    // The song's pace is the median of all four: 250.
    const SungProgress progress = progressOf({{"a ", ms(1000)},
                                              {"bb ", ms(1300)},
                                              {"cc ", ms(2200)},
                                              {"dddd\r\n", ms(2800)},
                                              {"oh\r\n", ms(9000)},
                                              {"slow ", ms(13000)},
                                              {"end", ms(16000)}});
    expectPoints(progress, {
                               {999, 0, 0, 0, 0.0},
                               {1150, 1, 0, 2, 0.5},          // "a " over the 300 ms until "bb "
                               {1300, 2, 2, 3, 0.0},          // "bb " over 900 ms, not 600 at five a second
                               {1750, 2, 2, 3, 0.5},          //
                               {2199, 2, 2, 3, 899.0 / 900},  // full only as "cc " begins
                               {2500, 3, 5, 3, 0.5},          // "cc " over 600 ms
                               {3200, 4, 8, 6, 0.5},          // before the pause: 4 characters at 200 ms
                               {3600, 4, 8, 6, 1.0},          // and then it waits
                               {8999, 4, 8, 6, 1.0},          //
                               {9250, 5, 14, 4, 0.5},         // 2 characters at the song's 250 ms
                               {9500, 5, 14, 4, 1.0},         //
                               {14500, 6, 18, 5, 0.5},        // 3000 ms is no pause: over all of it
                               {16900, 7, 23, 3, 0.5},        // the last: 3 characters at its line's 600 ms
                               {17800, 7, 23, 3, 1.0},        //
                               {90000, 7, 23, 3, 1.0},
                           });
    // The last syllable fills no further than the song lasts.
    struct EndCase {
        double songEndMs;
        double displayMs;
        double fraction;
    };
    for (const EndCase& c : {EndCase{16600, 16300, 0.5}, EndCase{16600, 16600, 1.0}, EndCase{90000, 16900, 0.5},
                             EndCase{15000, 16000, 1.0}}) {
        SCOPED_TRACE(::testing::Message() << c.songEndMs << " " << c.displayMs);
        EXPECT_NEAR(progress.at(c.displayMs, c.songEndMs).fraction, c.fraction, 1e-9);
    }
    // Before a pause a slow line's pace is held to the time there is: 4 characters at
    // 1000 ms fill the 3500 ms before the next line.
    expectPoints(progressOf({{"x ", ms(1000)}, {"yyyy\r\n", ms(3000)}, {"z", ms(6500)}}),
                 {{4750, 2, 2, 6, 0.5}, {6499, 2, 2, 6, 3499.0 / 3500}});
}

TEST(SungProgress, APacedSyllableCountsWhatIsDrawnNotItsBytes) {
    // "ab" and "cd" pace the line at 500 ms a character; the last syllable before the pause
    // holds two drawn characters, however many bytes and code points they take, so it fills
    // in 1000 ms: half of it at 2500.
    struct Case {
        const char* name;
        std::string last;
    };
    const Case cases[] = {
        {"Latin", "ef\r\n"},
        {"e with a combining acute", "e\u0301e\u0301\r\n"},
        {"Hebrew", "של\r\n"},
        {"Chinese", "中文\r\n"},
        {"Devanagari conjuncts", "क्ष क्ष"},  // two conjuncts around a space: three
        {"emoji with skin tones", "👍🏽👍🏽\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SungProgress progress =
            progressOf({{"ab", ms(1000)}, {"cd", ms(2000)}, {c.last, ms(3000)}, {"x", ms(9000)}});
        const double drawn = std::string(c.name) == "Devanagari conjuncts" ? 3 : 2;
        EXPECT_NEAR(progress.at(3000 + 500 * drawn / 2).fraction, 0.5, 1e-9);
        EXPECT_EQ(progress.at(3000).length, static_cast<long>(c.last.size()));  // the text's own offsets
    }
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
                          {2990, 3000, true},
                          {3100, std::nullopt, true},  // "lu" at the line's 1000 ms a character
                          {5100, std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayMs);
        const SungPoint point = progress.at(c.displayMs);
        EXPECT_EQ(point.nextStartMs, c.nextStartMs);
        EXPECT_EQ(point.moving(), c.moving);
    }
    EXPECT_DOUBLE_EQ(progress.at(1100).durationMs, 2000.0);  // "la" until "lu"
}

TEST(SungProgress, SyllablesWithoutATimeAreColouredAsPartOfATimedOne) {
    // An empty time cell, a time that is no number and one no later than the syllable before
    // are reached with the syllable before: they fill together with it, over its time.
    const SungProgress progress = progressOf({{"a", ms(1000)},
                                              {"b", std::nullopt},
                                              {"c", ms(2000)},
                                              {"d", SlotValue::fromText("soon")},
                                              {"", ms(3000)},
                                              {"e", ms(2500)},
                                              {"f", ms(4000)}});
    EXPECT_EQ(progress.syllableCount(), 7);
    expectPoints(progress, {
                               {999, 0, 0, 0, 0.0},
                               {1000, 2, 0, 2, 0.0},  // "a" and "b" begin together: nothing of them sung
                               {1500, 2, 0, 2, 0.5},
                               {2000, 4, 2, 2, 0.0},  // likewise "c" and "d"
                               {2250, 4, 2, 2, 0.25},
                               {3000, 6, 4, 1, 0.0},  // the empty one and "e", held up to 3000
                               {3500, 6, 4, 1, 0.5},
                               {4000, 7, 5, 1, 0.0},
                               {4250, 7, 5, 1, 0.5},  // the song's pace: 500 ms a character
                           });
    // Before the first timed syllable: coloured with it, not at the song's start.
    const SungProgress leading =
        progressOf({{"x", std::nullopt}, {"y", std::nullopt}, {"z", ms(3000)}, {"w", ms(3500)}});
    expectPoints(leading, {{200, 0, 0, 0, 0.0}, {2999, 0, 0, 0, 0.0}, {3000, 3, 0, 3, 0.0}, {3250, 3, 0, 3, 0.5}});
    EXPECT_EQ(leading.at(200).nextStartMs, 3000.0);
    // A song without times is never sung.
    expectPoints(progressOf({{"p", std::nullopt}, {"q", std::nullopt}}), {{5000, 0, 0, 0, 0.0}});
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
        {10, 0, 1.2, 1, 0.3},                              // 1300: "la " takes the 1000 ms until "lu "
        {10, 0, 0.85, 0, 0.0},                             // 950
        {10, 300, 0.9, 1, 0.3},                            // 1300
        {10, -200, 1.05, 0, 0.0},                          // 950
        {20, 0, 1.2, 1, 0.3},                              // twice as fast, still the song's own time
        {20, 0, 1.6, 1, 0.7},     {5, 0, 2.05, 2, 0.375},  // 2150 of "lu " from 2000, 400 ms before "li"
        {22, 250, 2.1, 3, 0.107},                          // 2450: "li" at the line's 233 ms a character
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
