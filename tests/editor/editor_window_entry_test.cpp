// Entering syllables: Add and the keys of the syllable box, Delete, Clear all, Browse.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "editor_fixture.h"
#include "type_text.h"

namespace syllabeat::testing {
namespace {

using lyrics::SlotValue;
using ui::MessageAnswer;
using ui::MessageIcon;

// Drives the syllable box, the list and the buttons with simulated keys and clicks, then compares
// what the list shows, what the table in editor.state.Sylls holds and which message boxes came up.
// List rows count from 0 and table slots from 1, so row n - 1 belongs to slot n, and several tests
// check both sides to see that they stay paired. An answer has to be queued before the click or
// key that raises its question, because the question is dealt with inside that event.
class EditorEntry : public ::testing::Test {
protected:
    EditorEntry() : window(editor.open()) {}
    void addAll(const QStringList& syllables) {
        // setText sends no key events, so a space or a dash inside a syllable does not end it
        // early as it would when typed.
        for (const QString& s : syllables) {
            window.txtSyll->setText(s);
            window.cmdAdd->click();
        }
    }
    // Declared before window because members are initialised in declaration order, and the
    // constructor calls open() on this object.
    EditorFixture editor;
    editor::EditorWindow& window;
};

TEST_F(EditorEntry, TypingHelDashLoSpaceWorldEnterGivesThreeSyllables) {
    QTest::keyClicks(window.txtSyll, QStringLiteral("Hel"));
    QTest::keyClick(window.txtSyll, Qt::Key_Minus, Qt::NoModifier);
    EXPECT_EQ(window.txtSyll->text(), QString());
    QTest::keyClicks(window.txtSyll, QStringLiteral("lo"));
    QTest::keyClick(window.txtSyll, Qt::Key_Space);
    EXPECT_EQ(window.txtSyll->text(), QString());
    QTest::keyClicks(window.txtSyll, QStringLiteral("world"));
    QTest::keyClick(window.txtSyll, Qt::Key_Return);
    EXPECT_EQ(window.txtSyll->text(), QString());

    // The three keys differ in what they leave behind: the dash ends a syllable and vanishes, the
    // space stays at the end of "lo ", and Return adds CR LF to "world".
    EXPECT_EQ(editor.entries(),
              (QStringList{QStringLiteral("Hel"), QStringLiteral("lo "), QStringLiteral("world\r\n")}));
    EXPECT_EQ(editor.textOf(1), "Hel");
    EXPECT_EQ(editor.textOf(2), "lo ");
    EXPECT_EQ(editor.textOf(3), "world\r\n");
    // The selection follows the newest entry; it counts from 0, so 2 is the third one.
    EXPECT_EQ(window.selectedEntry(), 2);
}

TEST_F(EditorEntry, EachKeyOnAnEmptyBoxAddsItsOwnSyllable) {
    const struct {
        Qt::Key key;
        const char* syllable;
    } cases[] = {{Qt::Key_Minus, ""}, {Qt::Key_Space, " "}, {Qt::Key_Return, "\r\n"}, {Qt::Key_Enter, "\r\n"}};
    int n = 0;
    for (const auto& c : cases) {
        // The keypad's Enter is a key of its own in Qt and arrives with the keypad modifier, so it
        // is tested apart from Return.
        QTest::keyClick(window.txtSyll, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        ++n;
        // Fatal, because item(n - 1) returns null for a missing row and the next line would
        // dereference it. For the dash this count is also the only proof of an added entry, since
        // its stored text is empty.
        ASSERT_EQ(window.lstSylls->count(), n) << c.key;
        EXPECT_EQ(window.lstSylls->item(n - 1)->text(), QString::fromLatin1(c.syllable));
        EXPECT_EQ(editor.textOf(n), c.syllable);
        EXPECT_EQ(window.txtSyll->text(), QString());
    }
}

TEST_F(EditorEntry, ABoxHoldingADashAloneIsEmptied) {
    window.txtSyll->setText(QStringLiteral("-"));  // as a paste would
    EXPECT_EQ(window.txtSyll->text(), QString());
    // Only a box holding nothing but the dash is emptied; text that merely ends in one stays.
    // Neither change adds an entry, unlike pressing the dash key.
    window.txtSyll->setText(QStringLiteral("a-"));
    EXPECT_EQ(window.txtSyll->text(), QStringLiteral("a-"));
    EXPECT_EQ(window.lstSylls->count(), 0);
}

TEST_F(EditorEntry, TheMarkerBecomesALineBreakOnlyExactlyAtTheEnd) {
    // Only the first syllable is changed, its marker replaced by CR LF. The second fails on the
    // lower-case hex digits, the third because text follows the marker.
    addAll({QStringLiteral("world%0D0A;"), QStringLiteral("world%0d0a;"), QStringLiteral("wo%0D0A;rld")});
    EXPECT_EQ(editor.entries(),
              (QStringList{QStringLiteral("world\r\n"), QStringLiteral("world%0d0a;"), QStringLiteral("wo%0D0A;rld")}));
    EXPECT_EQ(editor.textOf(1), "world\r\n");
    EXPECT_EQ(editor.textOf(3), "wo%0D0A;rld");
}

TEST_F(EditorEntry, AddLeavesTheTimeCellAsItWas) {
    editor.state.Sylls.SetTime(2, SlotValue::fromNumber(777));  // a leftover of earlier editing
    // Add fills slots 1 and 2 with text only. Slot 1 never had a time and stays empty, while slot
    // 2 keeps its 777.
    addAll({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(editor.timeOf(1).isEmpty());
    EXPECT_EQ(editor.timeOf(2), SlotValue::fromNumber(777));
}

TEST_F(EditorEntry, ASyllableOfAnyScriptIsListedAndStoredAsTyped) {
    const struct {
        QString typed;
        // UTF-8 bytes, spelled out: in the second case é takes two bytes, t one and € three, so
        // four characters are stored as eight bytes.
        std::string stored;
    } cases[] = {
        {QStringLiteral("日本"), "\xE6\x97\xA5\xE6\x9C\xAC"},
        {QStringLiteral("été€"), "\xC3\xA9t\xC3\xA9\xE2\x82\xAC"},  // the code page's letters too
        {QStringLiteral("사랑"), "\xEC\x82\xAC\xEB\x9E\x91"},
    };
    int slot = 0;
    for (const auto& c : cases) {
        ++slot;
        window.txtSyll->setFocus();
        typeText(window.txtSyll, c.typed);
        window.cmdAdd->click();
        ASSERT_EQ(window.lstSylls->count(), slot);
        EXPECT_EQ(window.lstSylls->item(slot - 1)->text(), c.typed);
        EXPECT_EQ(editor.textOf(slot), c.stored);
    }
    EXPECT_TRUE(editor.boxes.asked().empty());
}

TEST_F(EditorEntry, HalfACharacterIsRefusedAndKeptInTheBox) {
    QString half = QStringLiteral("a");
    half.append(QChar(0xD83C));  // a lone surrogate: no character, no UTF-8
    window.txtSyll->setText(half);
    // A refusal must leave everything alone: no row, no text in slot 1, and the box unchanged so
    // that the user can correct it.
    window.cmdAdd->click();
    EXPECT_EQ(window.lstSylls->count(), 0);
    EXPECT_EQ(window.txtSyll->text(), half);
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_TRUE(editor.boxes.asked()[0].text.contains(QStringLiteral("the box keeps what you typed")))
        << editor.boxes.asked()[0].text.toStdString();
    EXPECT_TRUE(editor.textOf(1).empty());
}

TEST_F(EditorEntry, TheSyllableAfterTheTenThousandthIsRefused) {
    QStringList many;
    for (int i = 0; i < lyrics::kMaxRecords; ++i) many << QStringLiteral("x");
    // Filling the list directly bypasses Add, so the table stays empty. That is why an empty last
    // slot at the end proves that the refused syllable overwrote nothing.
    window.lstSylls->addItems(many);  // as a long file would have loaded them
    window.txtSyll->setText(QStringLiteral("one too many"));
    window.cmdAdd->click();
    EXPECT_EQ(window.lstSylls->count(), lyrics::kMaxRecords);
    EXPECT_EQ(window.txtSyll->text(), QStringLiteral("one too many"));
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_TRUE(editor.boxes.asked()[0].text.contains(QStringLiteral("10000")));
    EXPECT_EQ(editor.textOf(lyrics::kLastSlot), "");
}

TEST_F(EditorEntry, DeleteWithoutASelectionSaysSo) {
    addAll({QStringLiteral("a")});
    // Add leaves its new entry selected, so the selection has to be removed first. clearSelection
    // keeps Qt's current row, so Delete must go by the selection and not by that row.
    window.lstSylls->clearSelection();
    window.cmdDel->click();
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    const ui::MessageRequest& box = editor.boxes.asked()[0];
    EXPECT_EQ(box.title, QStringLiteral("No syllable selected"));
    EXPECT_EQ(box.text, QStringLiteral("Please select a syllable to delete."));
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_EQ(box.buttons, ui::MessageButtons::Ok);
    EXPECT_EQ(window.lstSylls->count(), 1);
}

TEST_F(EditorEntry, DeleteAsksAndOnYesKeepsEntriesAndSlotsPaired) {
    const struct {
        MessageAnswer answer;
        int selected;
        QStringList entries;
        // One slot more than the three entries. After a Yes the texts behind the deleted one move
        // down and the freed slot is empty: deleting row 0 turns a, b, c into b, c and an empty
        // slot 3.
        std::vector<std::string> slotTexts;
    } cases[] = {
        {MessageAnswer::No, 0, {"a", "b", "c"}, {"a", "b", "c", ""}},
        {MessageAnswer::Yes, 0, {"b", "c"}, {"b", "c", "", ""}},
        {MessageAnswer::Yes, 1, {"a", "c"}, {"a", "c", "", ""}},
        {MessageAnswer::Yes, 2, {"a", "b"}, {"a", "b", "", ""}},
    };
    for (const auto& c : cases) {
        editor::EditorWindow& fresh = editor.open();
        // The table belongs to the fixture and not to the window, so it would carry the previous
        // case's syllables into this one.
        editor.state = {};
        editor.boxes.clear();
        for (const char* s : {"a", "b", "c"}) {
            fresh.txtSyll->setText(QLatin1String(s));
            fresh.cmdAdd->click();
        }
        fresh.lstSylls->setCurrentRow(c.selected);
        editor.boxes.queue(c.answer);
        fresh.cmdDel->click();
        ASSERT_EQ(editor.boxes.asked().size(), 1u);
        EXPECT_EQ(editor.boxes.asked()[0].title, QStringLiteral("Confirm delete"));
        EXPECT_EQ(editor.boxes.asked()[0].text, QStringLiteral("Do you really want to delete the selected syllable?"));
        EXPECT_EQ(editor.boxes.asked()[0].icon, MessageIcon::Question);
        EXPECT_EQ(editor.boxes.asked()[0].buttons, ui::MessageButtons::YesNo);
        EXPECT_EQ(editor.entries(), c.entries);
        for (std::size_t k = 0; k < c.slotTexts.size(); ++k)
            EXPECT_EQ(editor.textOf(static_cast<int>(k) + 1), c.slotTexts[k]);
    }
}

TEST_F(EditorEntry, TheDeleteKeyInTheListDeletes) {
    addAll({QStringLiteral("a"), QStringLiteral("b")});
    window.lstSylls->setCurrentRow(0);
    editor.boxes.queue(MessageAnswer::Yes);
    // The key goes to the list, not to the syllable box, and takes the same route as the button,
    // question included.
    QTest::keyClick(window.lstSylls, Qt::Key_Delete);
    EXPECT_EQ(editor.entries(), QStringList{QStringLiteral("b")});
    EXPECT_EQ(editor.textOf(1), "b");
}

TEST_F(EditorEntry, ClearAllAsksThenClearsTheSlotsAndStopsPlayback) {
    addAll({QStringLiteral("a"), QStringLiteral("b")});
    // With two entries Clear all reaches slots 0 to 3, one past the last entry, so slot 5 lies
    // outside and must survive.
    editor.state.Sylls.SetText(5, SlotValue::fromText("beyond"));
    editor.boxes.queue(MessageAnswer::No);
    window.cmdClear->click();
    EXPECT_EQ(window.lstSylls->count(), 2);
    EXPECT_FALSE(editor.player.calls().contains(QStringLiteral("stop")));

    editor.boxes.queue(MessageAnswer::Yes);
    window.cmdClear->click();
    ASSERT_EQ(editor.boxes.asked().size(), 2u);
    EXPECT_EQ(editor.boxes.asked()[1].title, QStringLiteral("Confirm delete"));
    EXPECT_EQ(editor.boxes.asked()[1].text, QStringLiteral("Do you really want to delete all syllables?"));
    EXPECT_EQ(editor.boxes.asked()[1].icon, MessageIcon::Question);
    EXPECT_EQ(window.lstSylls->count(), 0);
    for (int s = 0; s <= 3; ++s) {
        // Cleared cells hold an empty text and the number 0, which the comparison with SlotValue
        // checks by value.
        EXPECT_EQ(*editor.state.Sylls.TextAt(s), SlotValue::fromText("")) << s;
        EXPECT_EQ(editor.timeOf(s), SlotValue::fromNumber(0)) << s;
    }
    EXPECT_EQ(editor.textOf(5), "beyond");
    EXPECT_TRUE(editor.player.calls().contains(QStringLiteral("stop")));

    // A syllable added now has the time 0, a number.
    addAll({QStringLiteral("new")});
    // Add does not touch the time cell, so the 0 written by Clear all shows through here.
    EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(0));
}

TEST_F(EditorEntry, ClearAllOnAnEmptyListStillAsksAndClearsSlotsZeroAndOne) {
    editor.state.Sylls.SetText(1, SlotValue::fromText("old"));
    editor.state.Sylls.SetText(2, SlotValue::fromText("kept"));
    // With no entries the reach shrinks to slots 0 and 1, so the text in slot 2 is kept.
    editor.boxes.queue(MessageAnswer::Yes);
    window.cmdClear->click();
    EXPECT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_EQ(editor.textOf(1), "");
    EXPECT_EQ(editor.timeOf(0), SlotValue::fromNumber(0));
    EXPECT_EQ(editor.textOf(2), "kept");
}

TEST_F(EditorEntry, BrowseCancelledChangesNothing) {
    window.txtFile->setText(QStringLiteral("/before.mp3"));
    addAll({QStringLiteral("a")});
    window.cmdBrowse->click();  // no answer queued: cancelled
    EXPECT_EQ(window.txtFile->text(), QStringLiteral("/before.mp3"));
    EXPECT_TRUE(editor.boxes.asked().empty());
    EXPECT_EQ(window.lstSylls->count(), 1);
}

}  // namespace
}  // namespace syllabeat::testing
