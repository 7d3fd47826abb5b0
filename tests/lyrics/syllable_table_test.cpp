/*
 * Exercises the fixed table of text and time cells, whose slots run from 0 to 10000 and whose
 * syllables start at slot 1. Setting a cell touches that cell alone, deleting a slot moves the
 * later ones down, and clearing writes an empty text and the number 0, which is not the same as an
 * unused cell. JoinTexts and SyllableStart both count through the texts from slot 1, so their
 * results must agree. Slots out of range give a failure value and leave the table as it was.
 */
#include <gtest/gtest.h>

#include "lyrics/syllable_table.h"

namespace syllabeat::lyrics {
namespace {

SlotValue textCell(const char* text) { return SlotValue::fromText(text); }
SlotValue numberCell(double number) { return SlotValue::fromNumber(number); }

TEST(SyllsTest, NewTableIsEmptyEverywhere) {
    const Sylls table;
    EXPECT_EQ(AsText(*table.TextAt(0)), "");
    EXPECT_EQ(AsNumber(*table.TimeAt(0)), 0.0);
    for (const int s : {0, 1, 5000, kLastSlot}) {
        // A slot in range gives a pointer even when its cell is empty, so null is left to mean a
        // slot outside the table.
        EXPECT_TRUE(table.TextAt(s)->isEmpty()) << s;
        EXPECT_TRUE(table.TimeAt(s)->isEmpty()) << s;
    }
}

TEST(SyllsTest, SlotsOutsideTheTableFailAndChangeNothing) {
    Sylls table;
    // The last valid slot is filled so that a write or shift running past the end would disturb
    // something visible.
    table.SetText(kLastSlot, textCell("last"));
    const Sylls before = table;
    // The values lie just below the range, just above it and far off on both sides. kSlotCount is
    // one more than kLastSlot and so the first invalid slot.
    for (const int s : {-1, kSlotCount, -100000, 1 << 30}) {
        EXPECT_FALSE(table.SetText(s, textCell("x"))) << s;
        EXPECT_FALSE(table.SetTime(s, numberCell(1))) << s;
        EXPECT_EQ(table.TextAt(s), nullptr) << s;
        EXPECT_EQ(table.TimeAt(s), nullptr) << s;
        EXPECT_FALSE(table.DeleteSlot(s)) << s;
        // The length -1 marks a slot outside the table, as 0 is the proper length of an empty
        // text.
        EXPECT_EQ(table.textLength(s), -1) << s;
    }
    for (int s = 0; s <= kLastSlot; ++s) {
        ASSERT_EQ(*table.TextAt(s), *before.TextAt(s)) << s;
        ASSERT_EQ(*table.TimeAt(s), *before.TimeAt(s)) << s;
    }
}

TEST(SyllsTest, SetTextAndSetTimeTouchOnlyTheirCell) {
    Sylls table;
    EXPECT_TRUE(table.SetText(3, textCell("Hel")));
    EXPECT_TRUE(table.TimeAt(3)->isEmpty());
    // A time cell takes text as well as numbers and keeps the kind it was given, with no
    // conversion on the way in.
    EXPECT_TRUE(table.SetTime(3, textCell("1500")));  // the edit dialog stores typed text
    EXPECT_EQ(*table.TextAt(3), textCell("Hel"));
    EXPECT_EQ(*table.TimeAt(3), textCell("1500"));
    EXPECT_TRUE(table.TextAt(2)->isEmpty());
    EXPECT_TRUE(table.TextAt(4)->isEmpty());
}

TEST(SyllsTest, DeleteSlotShiftsEveryLaterSlotDown) {
    Sylls table;
    table.SetText(1, textCell("one"));
    table.SetTime(1, numberCell(100));
    table.SetText(2, textCell("two"));
    table.SetTime(2, numberCell(200));
    // An empty time in the slot that moves down shows whether the old value 200 is overwritten or
    // left behind in slot 2.
    table.SetText(3, textCell("three"));  // its time stays empty
    table.SetText(kLastSlot, textCell("top"));
    table.SetTime(kLastSlot, numberCell(9));

    ASSERT_TRUE(table.DeleteSlot(2));

    EXPECT_EQ(*table.TextAt(1), textCell("one"));
    EXPECT_EQ(*table.TimeAt(1), numberCell(100));
    EXPECT_EQ(*table.TextAt(2), textCell("three"));
    EXPECT_TRUE(table.TimeAt(2)->isEmpty());  // an empty cell makes the target empty
    // Slot 3 takes over the empty slot 4, so "three" must not remain in two places.
    EXPECT_TRUE(table.TextAt(3)->isEmpty());
    EXPECT_TRUE(table.TimeAt(3)->isEmpty());
    // Slot 10000 keeps its contents, which are now also in slot 9999.
    EXPECT_EQ(*table.TextAt(kLastSlot), textCell("top"));
    EXPECT_EQ(*table.TimeAt(kLastSlot), numberCell(9));
    EXPECT_EQ(*table.TextAt(kLastSlot - 1), textCell("top"));
    EXPECT_EQ(*table.TimeAt(kLastSlot - 1), numberCell(9));
}

TEST(SyllsTest, DeleteSlotOfTheLastSlotChangesNothing) {
    Sylls table;
    table.SetText(kLastSlot - 1, textCell("below"));
    table.SetText(kLastSlot, textCell("top"));
    // No later slot exists to move down, so the call succeeds and the top slot keeps its contents
    // instead of being emptied.
    EXPECT_TRUE(table.DeleteSlot(kLastSlot));
    EXPECT_EQ(*table.TextAt(kLastSlot - 1), textCell("below"));
    EXPECT_EQ(*table.TextAt(kLastSlot), textCell("top"));
}

TEST(SyllsTest, DeleteSlotOfAFullTableKeepsEveryValue) {
    Sylls table;
    for (int s = 0; s <= kLastSlot; ++s) {
        // Each slot holds its own number, so after the shift every cell tells which slot it came
        // from.
        table.SetText(s, textCell(std::to_string(s).c_str()));
        table.SetTime(s, numberCell(s));
    }
    ASSERT_TRUE(table.DeleteSlot(1));
    EXPECT_EQ(*table.TextAt(0), textCell("0"));
    // Slot s now holds s + 1, up to slot 9999 with 10000. The loop stops before the last slot,
    // which has no later slot to copy from.
    for (int s = 1; s < kLastSlot; ++s) {
        ASSERT_EQ(*table.TextAt(s), textCell(std::to_string(s + 1).c_str())) << s;
        ASSERT_EQ(*table.TimeAt(s), numberCell(s + 1)) << s;
    }
    // The top value is now in slots 9999 and 10000 both. Code that walks the table needs its own
    // count of syllables to know where they end.
    EXPECT_EQ(*table.TextAt(kLastSlot), textCell("10000"));
}

struct ClearCase {
    int n;
    // Highest slot expected to be cleared, normally n + 1 but never above kLastSlot.
    int lastCleared;  // -1: none
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << "ClearSlots(" << c.n << ")"; }

class ClearSlotsTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearSlotsTest, ClearsSlotsZeroToNPlusOne) {
    Sylls table;
    for (int s = 0; s <= kLastSlot; ++s) {
        table.SetText(s, textCell("x"));
        // The time is the text "7", so a cleared cell differs in kind as well as in value.
        table.SetTime(s, textCell("7"));
    }
    table.ClearSlots(GetParam().n);
    for (int s = 0; s <= kLastSlot; ++s) {
        if (s <= GetParam().lastCleared) {
            ASSERT_EQ(*table.TextAt(s), textCell("")) << s;
            // Cleared times are the number 0 and cleared texts are empty strings. Neither counts
            // as an empty cell.
            ASSERT_EQ(*table.TimeAt(s), numberCell(0)) << s;
        } else {
            ASSERT_EQ(*table.TextAt(s), textCell("x")) << s;
            ASSERT_EQ(*table.TimeAt(s), textCell("7")) << s;
        }
    }
}

// With n = 9999 the slot n + 1 is just the last one, and n = 10000 is held to the same end. Going
// down, -1 still clears slot 0 and -2 clears nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ClearSlotsTest,
                         ::testing::Values(ClearCase{0, 1}, ClearCase{3, 4}, ClearCase{9998, 9999},
                                           ClearCase{9999, kLastSlot}, ClearCase{10000, kLastSlot}, ClearCase{-1, 0},
                                           ClearCase{-2, -1}));

TEST(SyllsTest, AfterClearSlotsAnAddedSyllableHasTheTimeZero) {
    Sylls table;
    // Even a count of 0 clears slots 0 and 1, so the first syllable added later finds a 0 in its
    // time cell.
    table.ClearSlots(0);
    table.SetText(1, textCell("new"));  // the add command writes the text only
    EXPECT_EQ(*table.TimeAt(1), numberCell(0));
    table.SetText(3, textCell("never used"));
    // Slot 3 was beyond the cleared range, so its time is still empty and would be saved as an
    // empty field instead of " 0 ".
    EXPECT_TRUE(table.TimeAt(3)->isEmpty());
}

TEST(SyllsTest, JoinTextsJoinsSlotsOneToN) {
    Sylls table;
    EXPECT_EQ(table.JoinTexts(0), "");
    // Text in slot 0 must never show up in a joined result, as the join starts at slot 1.
    table.SetText(0, textCell("slot zero is no syllable"));
    table.SetText(1, textCell("Hel"));
    table.SetText(2, textCell("lo\r\n"));
    table.SetText(4, numberCell(42));  // a number in a text cell joins as its digits
    EXPECT_EQ(table.JoinTexts(0), "");
    EXPECT_EQ(table.JoinTexts(2), "Hello\r\n");
    // Slot 3 is unused and adds nothing, so the digits of slot 4 follow the line break directly.
    EXPECT_EQ(table.JoinTexts(4), "Hello\r\n42");
    // A count past the end is held to the last slot, and one below 1 gives an empty string.
    EXPECT_EQ(table.JoinTexts(kLastSlot + 5), "Hello\r\n42");
    EXPECT_EQ(table.JoinTexts(-3), "");
}

TEST(SyllsTest, SyllableStartSumsTheLengthsBefore) {
    Sylls table;
    table.SetText(1, textCell("abc"));
    table.SetText(2, textCell("de\r\n"));
    table.SetText(3, textCell("fg"));
    EXPECT_EQ(table.SyllableStart(1), 0);
    EXPECT_EQ(table.SyllableStart(2), 3);
    // The start is the sum of the lengths before it: 3 for "abc" and 4 for "de" with CR and LF.
    // Adding the 2 of "fg" gives 9 for slot 4, the end of the joined text.
    EXPECT_EQ(table.SyllableStart(3), 7);  // CR and LF count one each
    EXPECT_EQ(table.SyllableStart(4), 9);
    // Slot 0 has no syllables before it and gives 0, the same as slot 1.
    EXPECT_EQ(table.SyllableStart(0), 0);
    // Every start agrees with the joined text.
    const std::string joined = table.JoinTexts(3);
    for (int k = 1; k <= 3; ++k) {
        // Cutting the joined text at each start and length must return the cell's text. This ties
        // the three functions together: a change in how one counts would show here.
        EXPECT_EQ(joined.substr(static_cast<std::size_t>(table.SyllableStart(k)),
                                static_cast<std::size_t>(table.textLength(k))),
                  AsText(*table.TextAt(k)));
    }
}

TEST(SyllsTest, CopiesAreIndependentAndMovedFromTablesStayUsable) {
    Sylls table;
    table.SetText(1, textCell("a"));
    Sylls copy = table;
    // The write goes to the copy, and the original must not see it, so the two may not share
    // cells.
    copy.SetText(1, textCell("b"));
    EXPECT_EQ(*table.TextAt(1), textCell("a"));

    Sylls moved = std::move(table);
    EXPECT_EQ(*moved.TextAt(1), textCell("a"));
    // A moved-from table has to accept a write even to its last slot, so it cannot be left without
    // storage for its cells.
    EXPECT_TRUE(table.SetText(kLastSlot, textCell("still a table")));  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(*table.TextAt(kLastSlot), textCell("still a table"));
}

}  // namespace
}  // namespace syllabeat::lyrics
