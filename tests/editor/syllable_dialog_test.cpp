// The edit dialog: its layout, the load from the editor's list, live updates, OK through
// overtake, Cancel, and the way in from a double-click.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "editor/syllable_dialog.h"
#include "editor_fixture.h"
#include "type_text.h"
#include "ui/twips.h"

namespace syllabeat::testing {
namespace {

using editor::SyllableDialog;
using lyrics::SlotValue;

// Gives each test an open editor window whose list and table it fills directly, without a song
// file. Tests then open the dialog on one row and compare the list and the table after it closes.
class EditDialog : public ::testing::Test {
protected:
    EditDialog() : window(editor.open()) {}
    // Entries as the list shows them, and the same syllables in the table.
    void fill(const QStringList& entries) {
        // Row i of the list belongs to slot i + 1 of the table. The table's times are 1000, 2000,
        // 3000 and so on, whatever the entries say, so a test can tell which of the two a value
        // came from: "b" may show 1500 ms in row 1 while slot 2 holds 2000.
        window.lstSylls->addItems(entries);
        for (int i = 0; i < entries.size(); ++i) {
            // The text is what stands before the first tab, so "c\r\n\t\t2000 ms" gives "c\r\n"
            // with its line break kept.
            editor.state.Sylls.SetText(i + 1,
                                       SlotValue::fromText(entries[i].section(QLatin1Char('\t'), 0, 0).toStdString()));
            editor.state.Sylls.SetTime(i + 1, SlotValue::fromNumber(1000.0 * (i + 1)));
        }
    }
    // Opens the dialog on a row, or on no selection when the number is negative. The selection is
    // set first because the dialog takes its entry from it. It is shown with show(), which returns
    // at once, so the test can work the controls itself; the caller owns the dialog.
    std::unique_ptr<SyllableDialog> openOn(int selected) {
        if (selected >= 0) {
            window.lstSylls->setCurrentRow(selected);
        } else {
            window.lstSylls->clearSelection();
        }
        auto dialog = std::make_unique<SyllableDialog>(window);
        dialog->show();
        return dialog;
    }
    // Must stay declared before the window reference: members are set up in this order, and the
    // constructor gets the window from this fixture.
    EditorFixture editor;
    editor::EditorWindow& window;
};

// What the dialog should show for one entry: its own text and time, those of the entries before
// and after, and the slider's range. The entry's own time has no unit, while the neighbours' times
// carry " ms".
struct Band {
    const char* text;
    const char* time;
    const char* before;
    const char* timeBefore;
    const char* after;
    const char* timeAfter;
    int minimum, maximum;
};

// The expected times come from the entries, not from the table: row 1 must show 1500 although its
// slot holds 2000.
TEST_F(EditDialog, LoadsTheEntryAndItsNeighboursFromTheList) {
    fill({QStringLiteral("a\t\t1000 ms"), QStringLiteral("b\t\t1500 ms"), QStringLiteral("c\r\n\t\t2000 ms"),
          QStringLiteral("d"), QStringLiteral("e\t\t500 ms"), QStringLiteral("f\t\t4000 ms")});
    const struct {
        int selected;
        Band band;
        std::optional<int> value;  // nothing: not set by the load
    } cases[] = {
        {1, {"b", "1500", "a", "1000 ms", "c\r\n", "2000 ms", 1000, 2000}, 1500},
        // The first syllable: nothing before it, the minimum stays 0.
        {0, {"a", "1000", "", " ms", "b", "1500 ms", 0, 1500}, 1000},
        // The last: nothing after; with no song read, the maximum is its own time until the
        // song's length is known.
        {5, {"f", "4000", "e", "500 ms", "", " ms", 500, 4000}, 4000},
        // An untimed syllable after bounds nothing: the same.
        {2, {"c\r\n", "2000", "b", "1500 ms", "d", " ms", 1500, 2000}, 2000},
        // No time yet: the whole entry is its text; an untimed neighbour bounds at 0.
        {3, {"d", "", "c\r\n", "2000 ms", "e", "500 ms", 0, 500}, std::nullopt},
        // An untimed neighbour before: the minimum 0.
        {4, {"e", "500", "d", " ms", "f", "4000 ms", 0, 4000}, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        const std::unique_ptr<SyllableDialog> dialog = openOn(c.selected);
        EXPECT_EQ(dialog->currsyll, c.selected);
        EXPECT_EQ(dialog->txtSyllText->text(), QString::fromLatin1(c.band.text));
        EXPECT_EQ(dialog->txtSyllTime->text(), QString::fromLatin1(c.band.time));
        EXPECT_EQ(dialog->lblSyllBefore->text(), QString::fromLatin1(c.band.before));
        EXPECT_EQ(dialog->lblTimeBefore->text(), QString::fromLatin1(c.band.timeBefore));
        EXPECT_EQ(dialog->lblSyllAfter->text(), QString::fromLatin1(c.band.after));
        EXPECT_EQ(dialog->lblTimeAfter->text(), QString::fromLatin1(c.band.timeAfter));
        EXPECT_EQ(dialog->lblSyllPos->text(), QString::fromLatin1(c.band.text));
        // The unit is added even when there is no time, so the untimed entry reads " ms".
        EXPECT_EQ(dialog->lblSyllTime->text(), QString::fromLatin1(c.band.time) + QStringLiteral(" ms"));
        EXPECT_EQ(dialog->slider->minimum(), c.band.minimum);
        EXPECT_EQ(dialog->slider->maximum(), c.band.maximum);
        // An untimed entry gives the slider no position, so its value is left unchecked.
        if (c.value) {
            EXPECT_EQ(dialog->slider->value(), *c.value);
        }
    }
}

// The entry's time 2000 lies between its neighbours' times, but these run backwards, so they make
// no valid range.
TEST_F(EditDialog, NeighboursOutOfOrderLeaveTheSliderAsItCanBe) {
    fill({QStringLiteral("a\t\t3000 ms"), QStringLiteral("b\t\t2000 ms"), QStringLiteral("c\t\t1000 ms")});
    const std::unique_ptr<SyllableDialog> dialog = openOn(1);
    // Maximum 1000 taken; minimum 3000 above it refused; the value 2000 beyond it refused.
    EXPECT_EQ(dialog->slider->maximum(), 1000);
    EXPECT_EQ(dialog->slider->minimum(), 0);
    EXPECT_EQ(dialog->slider->value(), 3);
    // The box and the label keep the entry's own 2000, although the slider could not take it.
    EXPECT_EQ(dialog->txtSyllTime->text(), QStringLiteral("2000"));
    EXPECT_EQ(dialog->lblSyllTime->text(), QStringLiteral("2000 ms"));
}

TEST_F(EditDialog, TheTimeBoxMovesTheSliderAndTheSliderFillsTheBox) {
    fill({QStringLiteral("a\t\t1000 ms"), QStringLiteral("b\t\t1500 ms"), QStringLiteral("c\t\t2000 ms")});
    const std::unique_ptr<SyllableDialog> dialog = openOn(1);
    const struct {
        const char* typed;
        // The cases run in order on one dialog, so a refused text leaves the value of the case
        // before. Halves go to the even number: 1700.5 gives 1700 and 1701.5 gives 1702. "abc" and
        // the empty text are no numbers, and 2500 lies above the maximum of 2000, so all three
        // leave 1702.
        int value;
    } typedCases[] = {{"1600", 1600}, {"1700.5", 1700}, {"1701.5", 1702}, {"abc", 1702}, {"", 1702}, {"2500", 1702}};
    for (const auto& c : typedCases) {
        dialog->txtSyllTime->setText(QLatin1String(c.typed));
        // The label repeats whatever is typed, even when the slider refuses it.
        EXPECT_EQ(dialog->lblSyllTime->text(), QLatin1String(c.typed) + QStringLiteral(" ms"));
        EXPECT_EQ(dialog->slider->value(), c.value) << c.typed;
    }
    dialog->slider->setFocus();
    // The step starts from the slider's 1702, not from the 2500 still in the box, and the result
    // replaces that text.
    QTest::keyClick(dialog->slider, Qt::Key_Right);
    EXPECT_EQ(dialog->txtSyllTime->text(), QStringLiteral("1703"));
    EXPECT_EQ(dialog->lblSyllTime->text(), QStringLiteral("1703 ms"));
    // A page is 5, so 1703 goes down to 1698.
    QTest::keyClick(dialog->slider, Qt::Key_PageDown);
    EXPECT_EQ(dialog->txtSyllTime->text(), QStringLiteral("1698"));
    dialog->txtSyllText->setText(QStringLiteral("bee"));
    EXPECT_EQ(dialog->lblSyllPos->text(), QStringLiteral("bee"));
}

TEST_F(EditDialog, OkWritesTheEntryAndBothCellsAsTexts) {
    fill({QStringLiteral("a\t\t1000 ms"), QStringLiteral("b\t\t1500 ms"), QStringLiteral("c\t\t2000 ms")});
    // The window is disabled while the dialog is open from a double-click. The test sets that
    // state by hand, so it can see that closing the dialog enables the window again.
    window.setEnabled(false);
    const std::unique_ptr<SyllableDialog> dialog = openOn(1);
    dialog->txtSyllText->setText(QStringLiteral("bé"));
    // Appends a carriage return and line feed to the text.
    dialog->cmdAddCRLF->click();
    EXPECT_EQ(dialog->lblSyllPos->text(), QStringLiteral("bé\r\n"));
    // The slider holds whole numbers only, but the fraction typed here must survive into the entry
    // and the table.
    dialog->txtSyllTime->setText(QStringLiteral("1600.5"));
    dialog->cmdOK->click();
    EXPECT_EQ(window.lstSylls->item(1)->text(), QStringLiteral("bé\r\n\t\t1600.5 ms"));
    // Row 1 is slot 2. The cell holds UTF-8, so the é is the two bytes C3 A9.
    EXPECT_EQ(*editor.state.Sylls.TextAt(2), SlotValue::fromText("b\xC3\xA9\r\n"));
    // The time is stored as the text of the box, where the fill had put a number. The neighbour's
    // cell, checked next, is still a number.
    EXPECT_EQ(editor.timeOf(2), SlotValue::fromText("1600.5"));
    EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(1000));
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(EditDialog, OkWithoutAChangeStoresTheShownTimeAsText) {
    fill({QStringLiteral("a\t\t1000 ms"), QStringLiteral("lo\r\n\t\t1500 ms")});
    // Makes the table finer than the list, which shows 1500. The dialog loads the shown time, so
    // OK replaces 1500.75 with the text "1500" even though nothing was edited.
    editor.state.Sylls.SetTime(2, SlotValue::fromNumber(1500.75));
    const std::unique_ptr<SyllableDialog> dialog = openOn(1);
    EXPECT_EQ(dialog->txtSyllText->text(), QStringLiteral("lo\r\n"));
    QTest::keyClick(dialog->txtSyllTime, Qt::Key_Return);  // Enter presses OK
    EXPECT_EQ(window.lstSylls->item(1)->text(), QStringLiteral("lo\r\n\t\t1500 ms"));
    EXPECT_EQ(*editor.state.Sylls.TextAt(2), SlotValue::fromText("lo\r\n"));
    EXPECT_EQ(editor.timeOf(2), SlotValue::fromText("1500"));
}

TEST_F(EditDialog, TheSliderValueGoesInAsText) {
    fill({QStringLiteral("a\t\t1000 ms"), QStringLiteral("b\t\t1500 ms"), QStringLiteral("c\t\t2000 ms")});
    const std::unique_ptr<SyllableDialog> dialog = openOn(1);
    // The maximum is the next entry's time, 2000. The slider puts it into the box, and OK takes it
    // from there.
    dialog->slider->triggerAction(QAbstractSlider::SliderToMaximum);
    dialog->cmdOK->click();
    EXPECT_EQ(editor.timeOf(2), SlotValue::fromText("2000"));
    EXPECT_EQ(window.lstSylls->item(1)->text(), QStringLiteral("b\t\t2000 ms"));
}

TEST_F(EditDialog, CancelAndEscapeChangeNothing) {
    fill({QStringLiteral("a\t\t1000 ms"), QStringLiteral("b\t\t1500 ms")});
    // Both ways out run against the same entry, each with a new dialog and a window disabled
    // again, so the second pass also shows that the first changed nothing.
    for (const bool escape : {false, true}) {
        window.setEnabled(false);
        const std::unique_ptr<SyllableDialog> dialog = openOn(1);
        dialog->txtSyllText->setText(QStringLiteral("changed"));
        dialog->txtSyllTime->setText(QStringLiteral("99"));
        if (escape) {
            // The key goes to the text box and has to reach the dialog from there.
            QTest::keyClick(dialog->txtSyllText, Qt::Key_Escape);
        } else {
            dialog->cmdCancel->click();
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(window.lstSylls->item(1)->text(), QStringLiteral("b\t\t1500 ms"));
        EXPECT_EQ(editor.textOf(2), "b");
        // Still the number 2000 from the fill. Had the dialog written the cell, it would be a
        // text, and had it used the list, it would be 1500.
        EXPECT_EQ(editor.timeOf(2), SlotValue::fromNumber(2000));
    }
}

TEST_F(EditDialog, OpenedOnNoEntryShowsTheFirstAfterAndOkWritesNothing) {
    fill({QStringLiteral("a\t\t1000 ms"), QStringLiteral("b\t\t1500 ms")});
    // With no selection the dialog's row is -1, so the entry after it is row 0, which is why "a"
    // shows as the next syllable.
    const std::unique_ptr<SyllableDialog> dialog = openOn(-1);
    EXPECT_EQ(dialog->currsyll, -1);
    EXPECT_EQ(dialog->txtSyllText->text(), QString());
    EXPECT_EQ(dialog->lblSyllAfter->text(), QStringLiteral("a"));
    dialog->txtSyllText->setText(QStringLiteral("x"));
    dialog->cmdOK->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(editor.entries(), (QStringList{QStringLiteral("a\t\t1000 ms"), QStringLiteral("b\t\t1500 ms")}));
    // Row -1 would map to slot 0, so this checks that OK wrote nothing there, and the next line
    // that the first syllable is untouched.
    EXPECT_EQ(editor.textOf(0), "");
    EXPECT_EQ(editor.textOf(1), "a");
}

TEST_F(EditDialog, OkStoresCharactersOfAnyScript) {
    fill({QStringLiteral("a\t\t1000 ms")});
    const std::unique_ptr<SyllableDialog> dialog = openOn(0);
    dialog->txtSyllText->setFocus();
    // Puts the cursor behind the "a" and drops any selection, so that the typed characters are
    // added and do not replace it.
    QTest::keyClick(dialog->txtSyllText, Qt::Key_End);
    // Chinese, an emoji (two QChars) and Russian.
    typeText(dialog->txtSyllText, QString::fromUtf8("\xE4\xBD\x9C\xF0\x9F\x98\x80\xD0\xBC\xD0\xB8\xD1\x80"));
    dialog->cmdOK->click();
    EXPECT_FALSE(dialog->isVisible());
    // Storing these characters must not raise a warning or a question.
    EXPECT_TRUE(editor.boxes.asked().empty());
    EXPECT_EQ(window.lstSylls->item(0)->text(),
              QString::fromUtf8("a\xE4\xBD\x9C\xF0\x9F\x98\x80\xD0\xBC\xD0\xB8\xD1\x80\t\t1000 ms"));
    // The same characters as UTF-8 bytes in the table, with the line's "a" in front.
    EXPECT_EQ(editor.textOf(1), "a\xE4\xBD\x9C\xF0\x9F\x98\x80\xD0\xBC\xD0\xB8\xD1\x80");
}

TEST_F(EditDialog, ItsControlsStandAtTheirPlaces) {
    fill({QStringLiteral("a\t\t1000 ms")});
    const std::unique_ptr<SyllableDialog> dialog = openOn(0);
    // Positions and sizes are in twips, as the layout gives them, and are converted with
    // ui::twipsRect before the comparison.
    const struct {
        const char* name;
        int left, top, width, height;
    } places[] = {
        {"txtSyllText", 1440, 1000, 2175, 333}, {"cmdAddCRLF", 3720, 1000, 1388, 333},
        {"txtSyllTime", 1440, 1500, 2175, 333}, {"slider", 165, 2205, 5090, 375},
        {"cmdOK", 2400, 4770, 1335, 375},       {"cmdCancel", 3840, 4770, 1335, 375},
        {"Description", 120, 120, 5055, 735},   {"lblText", 120, 1050, 1335, 255},
        {"STIME", 120, 1560, 1215, 255},        {"MSECL", 3765, 1560, 735, 255},
        {"lblSyllPos", 120, 2640, 5025, 195},   {"lblSyllTime", 120, 2835, 5055, 210},
        {"waveform", 120, 3150, 5115, 1200},
    };
    for (const auto& p : places) {
        auto* control = dialog->findChild<QWidget*>(QLatin1String(p.name));
        ASSERT_NE(control, nullptr) << p.name;
        EXPECT_EQ(control->geometry(), ui::twipsRect(p.left, p.top, p.width, p.height)) << p.name;
        // Fails just for a control that can take the focus and has no accessible name; plain
        // labels may go without one.
        EXPECT_FALSE(control->accessibleName().isEmpty() && control->focusPolicy() != Qt::NoFocus) << p.name;
    }
    // The readouts take no focus, so the loop above cannot see them; a screen reader still names each one.
    QStringList readoutNames;
    for (const QLabel* readout : {dialog->lblSyllPos, dialog->lblSyllBefore, dialog->lblSyllAfter, dialog->lblSyllTime,
                                  dialog->lblTimeBefore, dialog->lblTimeAfter}) {
        EXPECT_FALSE(readout->accessibleName().isEmpty()) << readout->objectName().toStdString();
        EXPECT_NE(readout->accessibleName(), readout->objectName()) << "a control's name is no words to speak";
        readoutNames << readout->accessibleName();
    }
    // Two readouts with the same spoken name could not be told apart; a repeated name would bring
    // the count below 6.
    readoutNames.removeDuplicates();
    EXPECT_EQ(readoutNames.size(), 6);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit selected syllable"));
    EXPECT_EQ(dialog->size(), ui::twipsSize(5355, 5280));
    // Without a close button, the dialog is left through OK, Cancel or Escape, which the tests
    // above show to enable the window again.
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    // This is what lets Enter in the time box press OK.
    EXPECT_TRUE(dialog->cmdOK->isDefault());
    EXPECT_EQ(dialog->slider->toolTip(), QStringLiteral("Use the slider to adjust the syllable's position."));
    // The key presses in the slider test depend on this step of 1 and the page of 5.
    EXPECT_EQ(dialog->slider->singleStep(), 1);
    EXPECT_EQ(dialog->slider->pageStep(), 5);
    EXPECT_EQ(dialog->slider->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(dialog->lblSyllPos->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    EXPECT_TRUE(dialog->lblSyllPos->font().bold());
}

// The way in: a double-click on the list.
TEST_F(EditDialog, ADoubleClickOnAnUntimedEntryAsksFirst) {
    window.txtSyll->setText(QStringLiteral("new"));
    window.cmdAdd->click();  // never timed: the time cell is empty
    // No comes first, so that the entry is still unedited when the second pass double-clicks it
    // and answers Yes.
    const struct {
        ui::MessageAnswer answer;
        bool opens;
    } cases[] = {{ui::MessageAnswer::No, false}, {ui::MessageAnswer::Yes, true}};
    for (const auto& c : cases) {
        // Clears the questions of the pass before, so that the count below is for this
        // double-click alone.
        editor.boxes.clear();
        editor.boxes.queue(c.answer);
        // The list handles the click first; the editor opens the dialog after it.
        const QRect item = window.lstSylls->visualItemRect(window.lstSylls->item(0));
        QTest::mouseDClick(window.lstSylls->viewport(), Qt::LeftButton, {}, item.center());
        bool opened = false;
        // Set after the double-click, so that it runs once the editor has had its turn to open the
        // dialog. It looks for a modal dialog of the right type and finds none after No. The
        // reference to opened stays valid because the wait below runs before the loop body ends.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<SyllableDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                EXPECT_FALSE(window.isEnabled());
                EXPECT_TRUE(dialog->isEnabled());
                EXPECT_EQ(dialog->txtSyllText->text(), QStringLiteral("new"));
                // Ends the modal dialog; while it is open, the wait below cannot return.
                dialog->cmdCancel->click();
            }
        });
        QTest::qWait(50);
        ASSERT_EQ(editor.boxes.asked().size(), 1u);
        EXPECT_EQ(editor.boxes.asked()[0].title, QStringLiteral("Nothing to edit"));
        // The second button of Yes and No is No, so a hasty Enter does not open the dialog.
        EXPECT_TRUE(editor.boxes.asked()[0].secondButtonIsDefault);
        EXPECT_EQ(editor.boxes.asked()[0].buttons, ui::MessageButtons::YesNo);
        EXPECT_EQ(opened, c.opens);
        EXPECT_TRUE(window.isEnabled());
    }
}

// The question depends on the number in the table's cell: a time above 0 opens the dialog
// directly, also when it is stored as text with spaces. Zero, a negative number, a text that is no
// number and an empty cell all ask first.
TEST_F(EditDialog, ATimedEntryOpensWithoutAQuestionAndTheTextTimeCounts) {
    const struct {
        SlotValue time;
        bool asks;
    } cases[] = {
        {SlotValue::fromNumber(1500), false}, {SlotValue::fromText(" 1500 "), false}, {SlotValue::fromNumber(0), true},
        {SlotValue::fromNumber(-5), true},    {SlotValue::fromText("abc"), true},     {SlotValue(), true},
    };
    // The entry shows no time in any of the cases, so only the table's cell can decide whether the
    // question comes.
    window.lstSylls->addItem(QStringLiteral("x"));
    window.lstSylls->setCurrentRow(0);
    for (const auto& c : cases) {
        editor.state.Sylls.SetTime(1, c.time);
        editor.boxes.clear();
        // Where the question is asked, No keeps the dialog shut. A timed entry never uses this
        // answer.
        editor.boxes.queue(ui::MessageAnswer::No);
        // Set before editSelected, which for a timed entry returns only once the dialog is closed.
        // Setting it afterwards would leave nobody to press Cancel.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<SyllableDialog*>(QApplication::activeModalWidget()))
                dialog->cmdCancel->click();
        });
        window.editSelected();
        // The cell's text is printed on failure, to tell which case it was.
        EXPECT_EQ(editor.boxes.asked().size(), c.asks ? 1u : 0u) << lyrics::AsText(c.time);
        EXPECT_TRUE(window.isEnabled());
    }
}

}  // namespace
}  // namespace syllabeat::testing
