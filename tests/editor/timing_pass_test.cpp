#include <gtest/gtest.h>

#include "editor/timing_pass.h"

namespace syllabeat::editor {
namespace {

using Kind = PressStep::Kind;

TEST(PlanPress, TimesTheNextSyllableOrAsksAtTheEnd) {
    const struct {
        int entries;
        int sylPos;
        Kind kind;
        int sylPosAfter;
        int scrollTo;
        int select;
        int slot;
    } cases[] = {
        {3, 0, Kind::Time, 1, 1, 0, 1},
        {3, 1, Kind::Time, 2, 2, 1, 2},
        {3, 2, Kind::Time, 3, -1, 2, 3},  // the last entry: nothing after it to bring into view
        {1, 0, Kind::Time, 1, -1, 0, 1},
        {3, 3, Kind::EndQuestion, 3, -1, 2, 0},
        // Entries deleted during the pass: the end question on the last one left.
        {3, 5, Kind::EndQuestion, 3, -1, 2, 0},
        {1, 10000, Kind::EndQuestion, 1, -1, 0, 0},
        // An empty list: nothing to time, nothing to ask.
        {0, 0, Kind::Nothing, 0, -1, -1, 0},
        {0, 4, Kind::Nothing, 0, -1, -1, 0},
        {2, -1, Kind::Time, 1, 1, 0, 1},
    };
    for (const auto& c : cases) {
        const PressStep step = planPress(c.entries, c.sylPos);
        SCOPED_TRACE(::testing::Message() << "entries " << c.entries << " SylPos " << c.sylPos);
        EXPECT_EQ(step.kind, c.kind);
        EXPECT_EQ(step.sylPos, c.sylPosAfter);
        EXPECT_EQ(step.scrollTo, c.scrollTo);
        EXPECT_EQ(step.select, c.select);
        if (c.kind == Kind::Time) {
            EXPECT_EQ(step.slot, c.slot);
        }
    }
}

TEST(PassLook, EachStateByItsCaptionButtonAndDefault) {
    const struct {
        PassState state;
        const char* caption;
        bool nextEnabled;
        DefaultButton defaultButton;
        bool startsPass;
    } cases[] = {
        {PassState::Ready, "&START...", false, DefaultButton::None, true},
        {PassState::Running, "&Done", true, DefaultButton::Next, false},
        {PassState::Finished, "Re&start...", false, DefaultButton::Add, true},
    };
    for (const auto& c : cases) {
        const PassLook look = lookOf(c.state);
        EXPECT_EQ(look.startCaption, QString::fromLatin1(c.caption));
        EXPECT_EQ(look.nextEnabled, c.nextEnabled);
        EXPECT_EQ(look.defaultButton, c.defaultButton);
        EXPECT_EQ(stateOfCaption(look.startCaption), c.state);
        EXPECT_EQ(startsPass(look.startCaption), c.startsPass);
        EXPECT_EQ(finishesPass(look.startCaption), c.state == PassState::Running);
    }
}

TEST(RecordedTime, IsTheWholeMillisecondsRoundedDown) {
    const struct {
        double seconds;
        double ms;
    } cases[] = {{1.5, 1500}, {2.25, 2250}, {3.0004, 3000}, {0.0, 0}, {0.0009, 0}, {59.9999, 59999}, {125.0, 125000}};
    for (const auto& c : cases) EXPECT_EQ(recordedTimeMs(c.seconds), c.ms) << c.seconds;
}

}  // namespace
}  // namespace syllabeat::editor
