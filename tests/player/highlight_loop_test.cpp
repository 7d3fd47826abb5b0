// The highlight loop's passes, poll by poll, against a clock the test sets.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "player/display_time.h"
#include "player/highlight_loop.h"

namespace syllabeat::player {
namespace {

using lyrics::SlotValue;
using Poll = HighlightLoop::Poll;

class SetClock final : public PlayClock {
public:
    std::optional<double> position = 0.0;
    double speed = 1.0;
    std::optional<double> positionSeconds() const override { return position; }
    double rate() const override { return speed; }
};

// Each call as "P start 3", "F length 7" (P the player's box, F the full-screen box).
class RecordingSink final : public SelectionSink {
public:
    std::vector<std::string> calls;
    void setSelectionStart(LyricsTarget box, long offset) override { record(box, "start", offset); }
    void setSelectionLength(LyricsTarget box, long length) override { record(box, "length", length); }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

private:
    void record(LyricsTarget box, const char* what, long value) {
        calls.push_back(std::string(box == LyricsTarget::Player ? "P " : "F ") + what + " " + std::to_string(value));
    }
};

struct Syllable {
    std::string text;
    SlotValue time;
};

class HighlightLoopTest : public ::testing::Test {
protected:
    std::int16_t FullScreenMode = 0;
    double Current = 0;
    double SyllPosition = 0;
    std::int16_t TheOffset = 1000;
    double Correct = 100;
    lyrics::Sylls table;
    SetClock clock;
    RecordingSink sink;
    HighlightLoop loop{LoopFields{FullScreenMode, Current, SyllPosition, TheOffset, Correct}, table, clock, sink};

    void fill(const std::vector<Syllable>& syllables, int firstSlot = 1) {
        int slot = firstSlot;
        for (const Syllable& s : syllables) {
            table.SetText(slot, SlotValue::fromText(s.text));
            table.SetTime(slot, s.time);
            ++slot;
        }
    }
    static Syllable at(std::string text, double ms) { return {std::move(text), SlotValue::fromNumber(ms)}; }

    // Polls at the present position until the loop waits; returns the polls that advanced.
    int catchUp(int limit = 20000) {
        int advanced = 0;
        while (advanced < limit && loop.poll().poll == Poll::Advanced) ++advanced;
        return advanced;
    }
    using Calls = std::vector<std::string>;
};

TEST_F(HighlightLoopTest, ThreeSyllableExamplePollByPoll) {
    // Texts of 3, 3 and 7 characters, the third ending in CR LF; slot 4 never written.
    fill({at("Hel", 1000), at("lo ", 1500), at("world\r\n", 2000)});
    loop.setRecords(3);

    loop.start();
    EXPECT_EQ(sink.take(), (Calls{"P start 0"}));  // first pass: a caret, no length (slot -1)

    // The wait for slot 0 ends at the first comparison; the second pass selects slot 0's
    // empty text: still a caret at 0.
    EXPECT_EQ(loop.poll().poll, Poll::Advanced);
    EXPECT_EQ(sink.take(), (Calls{"P start 0", "P length 0"}));
    EXPECT_EQ(Current, 1);

    struct Step {
        double position;
        Poll poll;
        Calls shown;
    };
    const Step steps[] = {
        {0.0, Poll::Waiting, {}},
        {0.799, Poll::Waiting, {}},
        {0.8, Poll::Advanced, {"P start 0", "P length 3"}},  // Hel from 0.8 s
        {0.8, Poll::Waiting, {}},
        {1.299, Poll::Waiting, {}},
        {1.3, Poll::Advanced, {"P start 3", "P length 3"}},  // "lo " from 1.3 s
        {1.799, Poll::Waiting, {}},
        // The last syllable, the CR LF included: it stays selected while the song plays on.
        {1.8, Poll::SongSung, {"P start 6", "P length 7"}},
        {1.8, Poll::SongSung, {}},
        {60.0, Poll::SongSung, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.position);
        clock.position = step.position;
        EXPECT_EQ(loop.poll().poll, step.poll);
        EXPECT_EQ(sink.take(), step.shown);
    }
    EXPECT_EQ(Current, 4);
    EXPECT_EQ(SyllPosition, 6);
}

TEST_F(HighlightLoopTest, TheLastSyllableStaysSelectedWhateverTheTableHoldsAfterIt) {
    struct Case {
        const char* name;
        std::vector<Syllable> after;  // slots 3 and on
    };
    const Case cases[] = {
        {"never written", {}},
        {"a leftover timed later", {at("old", 9000)}},
        {"a leftover timed earlier", {at("old", 500)}},
        {"a leftover without a number", {{"old", SlotValue::fromText("x")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lyrics::Sylls fresh;
        std::swap(table, fresh);
        fill(c.after, 3);
        fill({at("ab", 1000), at("cd", 2000)});
        loop.setRecords(2);
        loop.start();
        clock.position = 1.8;
        catchUp();
        EXPECT_EQ(loop.poll().poll, Poll::SongSung);
        EXPECT_EQ(sink.take().back(), "P length 2");
        clock.position = 20.0;
        EXPECT_EQ(loop.poll().poll, Poll::SongSung);
        EXPECT_EQ(sink.take(), Calls{});
        EXPECT_EQ(Current, 3);
        EXPECT_EQ(SyllPosition, 2);  // "cd" from offset 2
        // A reset (a seek) catches up again and comes back to the last syllable.
        Current = 0;
        SyllPosition = 0;
        catchUp();
        EXPECT_EQ(Current, 3);
        EXPECT_EQ(sink.take().back(), "P length 2");
    }
}

TEST_F(HighlightLoopTest, ASongWithoutSyllablesRestsAfterTheFirstPass) {
    fill({at("old", 500)});  // an earlier song's leftover
    loop.setRecords(0);
    loop.start();
    clock.position = 5.0;
    EXPECT_EQ(loop.poll().poll, Poll::SongSung);
    EXPECT_EQ(sink.take(), (Calls{"P start 0", "P start 0", "P length 0"}));
    EXPECT_EQ(loop.poll().poll, Poll::SongSung);
    EXPECT_EQ(Current, 1);
}

TEST_F(HighlightLoopTest, WaitingReportsWhenTheAwaitedTimeFallsDue) {
    fill({at("a", 1000)});
    loop.start();
    ASSERT_EQ(loop.poll().poll, Poll::Advanced);
    struct Case {
        double position, rate;
        std::int16_t theOffset;
        double correct, dueInMs;
    };
    const Case cases[] = {
        {0.0, 1.0, 1000, 100, 800},  // 1000 − 200
        {0.5, 1.0, 1000, 100, 300},
        {0.0, 2.0, 500, 100, 800},  // display grows 500 per source second, source runs 2× wall
        {0.0, 0.5, 2000, 100, 800},
        {0.0, 1.0, 1000, -2000, 2900},
    };
    for (const Case& c : cases) {
        clock.position = c.position;
        clock.speed = c.rate;
        TheOffset = c.theOffset;
        Correct = c.correct;
        const HighlightLoop::Result r = loop.poll();
        ASSERT_EQ(r.poll, Poll::Waiting);
        ASSERT_TRUE(r.dueInMs.has_value());
        EXPECT_NEAR(*r.dueInMs, c.dueInMs, 1e-6) << c.position << " " << c.rate;
    }
}

TEST_F(HighlightLoopTest, SyllablesWithEqualTimesShowTheFirstForOnePoll) {
    fill({at("one ", 1000), at("two ", 1000), at("three", 3000)});
    loop.start();
    catchUp();
    sink.take();
    clock.position = 0.8;
    EXPECT_EQ(loop.poll().poll, Poll::Advanced);  // "one " selected...
    EXPECT_EQ(sink.take(), (Calls{"P start 0", "P length 4"}));
    EXPECT_EQ(loop.poll().poll, Poll::Advanced);  // ...for this single poll
    EXPECT_EQ(sink.take(), (Calls{"P start 4", "P length 4"}));
    EXPECT_EQ(loop.poll().poll, Poll::Waiting);
}

TEST_F(HighlightLoopTest, ResetCatchesUpOneSyllablePerPoll) {
    std::vector<Syllable> song;
    for (int i = 1; i <= 50; ++i) song.push_back(at("ab", i * 100.0));
    fill(song);
    loop.start();
    clock.position = (30 * 100 - 200) / 1000.0;  // syllable 30 selected
    catchUp();
    ASSERT_EQ(Current, 31);
    sink.take();

    clock.position = (40 * 100 - 200 + 50) / 1000.0;  // beyond syllable 40, before 41
    Current = 0;                                      // the reset, from the component's event
    SyllPosition = 0;
    EXPECT_EQ(loop.poll().poll, Poll::Advanced);
    EXPECT_EQ(sink.take(), (Calls{"P start 0", "P length 0"}));
    for (int syllable = 1; syllable <= 40; ++syllable) {
        SCOPED_TRACE(syllable);
        ASSERT_EQ(loop.poll().poll, Poll::Advanced);
        EXPECT_EQ(sink.take(), (Calls{"P start " + std::to_string((syllable - 1) * 2), "P length 2"}));
    }
    EXPECT_EQ(loop.poll().poll, Poll::Waiting);  // stays on syllable 40
    EXPECT_EQ(Current, 41);
}

TEST_F(HighlightLoopTest, OffsetSliderValuesMoveTheMomentASyllableIsSelected) {
    // The first moment, in whole milliseconds of position, at which a syllable timed at
    // 3000 ms is selected at normal speed.
    struct Case {
        double correct;
        int selectedFromMs;
    };
    const Case cases[] = {{100, 2800}, {0, 2900}, {-2000, 4900}, {2000, 900}, {-100, 3000}};
    fill({at("la", 3000)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.correct);
        Correct = c.correct;
        clock.position = (c.selectedFromMs - 1) / 1000.0;
        loop.start();
        catchUp();
        EXPECT_EQ(Current, 1);  // waiting for the syllable
        clock.position = c.selectedFromMs / 1000.0;
        EXPECT_EQ(loop.poll().poll, Poll::Advanced);
        EXPECT_EQ(Current, 2);
    }
}

TEST(DisplayTime, SpeedSliderTable) {
    struct Case {
        int slider;
        std::int16_t theOffset;
        double rate;
    };
    const Case cases[] = {{1, 10000, 0.1}, {2, 5000, 0.2},  {3, 3333, 0.3}, {5, 2000, 0.5}, {7, 1429, 0.7},
                          {9, 1111, 0.9},  {10, 1000, 1.0}, {11, 909, 1.1}, {12, 833, 1.2}, {15, 667, 1.5},
                          {17, 588, 1.7},  {20, 500, 2.0},  {22, 455, 2.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        EXPECT_EQ(theOffsetForSpeed(c.slider), c.theOffset);
        EXPECT_DOUBLE_EQ(rateForSpeed(c.slider), c.rate);
        // The display time grows by TheOffset per second of position.
        EXPECT_EQ(displayTime(3.0, c.theOffset, 100) - displayTime(2.0, c.theOffset, 100), c.theOffset);
    }
}

TEST(DisplayTime, ProductIsRoundedDownBeforeTheOffsetsAreAdded) {
    EXPECT_EQ(displayTime(0.0, 1000, 100), 200);
    EXPECT_EQ(displayTime(1.2345, 1000, 100), 1434);
    EXPECT_EQ(displayTime(1.2345, 1000, -2000), -666);
    EXPECT_EQ(displayTime(0.0019, 455, 0), 100);  // 0.86 rounds down to 0
}

TEST_F(HighlightLoopTest, WithoutASongLengthSlotsAboveLeftByALongerSongAreAwaited) {
    fill({at("old1", 500), at("old2", 600), at("old3", 9000), at("old4", 9500)});
    fill({at("ab", 1000), at("cd", 2000)});  // the new, shorter song over slots 1 and 2
    loop.start();
    clock.position = 1.8;
    catchUp();
    EXPECT_EQ(Current, 3);  // "cd" stays selected while the loop awaits slot 3's leftover 9000
    EXPECT_EQ(sink.take().back(), "P length 2");
    clock.position = 8.799;
    EXPECT_EQ(loop.poll().poll, Poll::Waiting);
    clock.position = 8.8;
    EXPECT_EQ(loop.poll().poll, Poll::Advanced);
    // Past the lyrics text: the start at its end, the leftover text's length.
    EXPECT_EQ(sink.take(), (Calls{"P start 4", "P length 4"}));
    EXPECT_EQ(loop.poll().poll, Poll::Waiting);  // slot 4's leftover 9500
}

TEST_F(HighlightLoopTest, ATimeCellWithoutANumberCountsAsZero) {
    fill({at("a", 1000), {"b", SlotValue::fromText("not timed")}, {"c", SlotValue()}, at("d", 5000)});
    EXPECT_EQ(HighlightLoop::awaitedTime(table, 2), 0);
    EXPECT_EQ(HighlightLoop::awaitedTime(table, 3), 0);
    EXPECT_EQ(HighlightLoop::awaitedTime(table, 10001), 0);
    loop.start();
    clock.position = 0.8;
    catchUp();
    EXPECT_EQ(Current, 4);  // passed the untimed slots without holding the loop up
    EXPECT_EQ(SyllPosition, 2);
}

TEST_F(HighlightLoopTest, AnUnreadablePositionKeepsTheLoopWaiting) {
    fill({at("a", 1000), at("b", 2000)});
    loop.start();
    catchUp();
    clock.position = std::nullopt;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(loop.poll().poll, Poll::Unreadable);
    clock.position = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(loop.poll().poll, Poll::Unreadable);
    EXPECT_EQ(Current, 1);
    clock.position = 0.8;
    EXPECT_EQ(loop.poll().poll, Poll::Advanced);
}

TEST_F(HighlightLoopTest, AfterSlot10000TheLoopRestsUntilAReset) {
    fill({at("x", 0)}, lyrics::kLastSlot);
    loop.start();
    Current = lyrics::kLastSlot;
    SyllPosition = 40;
    sink.take();
    EXPECT_EQ(loop.poll().poll, Poll::PastTable);  // slot 10000 passed; its pass is shown
    EXPECT_EQ(Current, lyrics::kLastSlot + 1);
    EXPECT_EQ(sink.take(), (Calls{"P start 40", "P length 1"}));
    EXPECT_EQ(loop.poll().poll, Poll::PastTable);
    EXPECT_EQ(Current, lyrics::kLastSlot + 1);  // no further slots are counted
    EXPECT_EQ(sink.take(), Calls{});
    Current = 0;
    SyllPosition = 0;
    EXPECT_EQ(loop.poll().poll, Poll::Advanced);
    EXPECT_EQ(Current, 1);
}

TEST_F(HighlightLoopTest, FullScreenBoxGetsTheSelectionStartsFirstThenTheLengths) {
    fill({at("ab", 1000), at("cde", 2000)});
    loop.start();
    catchUp();
    sink.take();
    FullScreenMode = -1;
    clock.position = 0.8;
    loop.poll();
    EXPECT_EQ(sink.take(), (Calls{"P start 0", "F start 0", "P length 2", "F length 2"}));
    FullScreenMode = 0;
    clock.position = 1.8;
    loop.poll();
    EXPECT_EQ(sink.take(), (Calls{"P start 2", "P length 3"}));
}

TEST_F(HighlightLoopTest, NothingIsSelectedBeforeTheFirstSyllablesTime) {
    fill({at("ab", 1000)});
    loop.start();
    catchUp();
    EXPECT_EQ(sink.take(), (Calls{"P start 0", "P start 0", "P length 0"}));
    clock.position = 0.5;
    EXPECT_EQ(loop.poll().poll, Poll::Waiting);
    EXPECT_EQ(sink.take(), Calls{});
}

TEST_F(HighlightLoopTest, StartBeginsAgainFromTheFirstSyllable) {
    fill({at("ab", 1000), at("cd", 2000)});
    loop.start();
    clock.position = 5.0;
    catchUp();
    ASSERT_GT(Current, 2);
    loop.start();
    EXPECT_EQ(Current, 0);
    EXPECT_EQ(SyllPosition, 0);
}

}  // namespace
}  // namespace syllabeat::player
