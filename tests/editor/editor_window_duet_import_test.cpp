// Import lyrics… of a duet: the editor asks which singer's part to take, or all parts merged
// in time order; Cancel leaves the list as it was. The same when the editor offers a duet
// lying beside the audio file by itself.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "editor/duet_part_dialog.h"
#include "editor_fixture.h"

namespace syllabeat::testing {
namespace {

using lyrics::SlotValue;

// One expected syllable. `text` includes the trailing space or line end kept in the slot, so
// "sing\r\n" checks the line break along with the word.
struct Record {
    std::string text;
    double timeMs;
};

// The parts and times expected by the tests below are those of this file, so changing it means
// changing them too. The macro has to be a string literal, as it is joined to the path at compile
// time.
std::string duetBytes() {
    QFile file(QStringLiteral(SYLLABEAT_FIXTURES "/interchange/ultrastar_duet_shared_line.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

class EditorDuetImport : public ::testing::Test {
protected:
    // The window opens before the duet is written, so opening cannot find it and the import runs
    // only when a test triggers it.
    EditorDuetImport() : window(editor.open(editor.path(QStringLiteral("song.mp3")))) {
        editor.writeFile(QStringLiteral("duet.txt"), duetBytes());
    }

    // Import lyrics… of the duet; `answer` sees the dialog and says whether to press OK.
    void importDuet(std::function<bool(editor::DuetPartDialog&)> answer) {
        // Shared, so that a timer left over by a failing run cannot write to a gone stack.
        const auto asked = std::make_shared<bool>(false);
        // Set before the import is triggered, because trigger() does not return while the modal
        // dialog is open; the callback runs inside the dialog's event loop. A failed ASSERT in it
        // leaves only the callback, and `asked` then stays false.
        QTimer::singleShot(0, [asked, answer = std::move(answer)] {
            auto* dialog = qobject_cast<editor::DuetPartDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            *asked = true;
            const bool ok = answer(*dialog);
            dialog->findChild<QDialogButtonBox*>()
                ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        });
        // The file the import's file dialog will hand back. It must be queued before the action is
        // triggered.
        editor.dialogs.queue(editor.path(QStringLiteral("duet.txt")));
        window.findChild<QAction*>(QStringLiteral("actImportLyrics"))->trigger();
        EXPECT_TRUE(*asked) << "no duet question";
    }

    // The list's count is checked first and ends the comparison if it differs. Slots count from 1
    // and records from 0, so records[0] is compared with slot 1.
    void expectTable(const std::vector<Record>& records) const {
        ASSERT_EQ(window.lstSylls->count(), static_cast<int>(records.size()));
        for (std::size_t i = 0; i < records.size(); ++i) {
            const int slot = static_cast<int>(i) + 1;
            EXPECT_EQ(editor.textOf(slot), records[i].text) << slot;
            EXPECT_EQ(editor.timeOf(slot), SlotValue::fromNumber(records[i].timeMs)) << slot;
        }
    }

    // Must stay declared before `window`: members are initialised in this order, and `window` is
    // bound to what editor.open() returns.
    EditorFixture editor;
    editor::EditorWindow& window;
};

TEST_F(EditorDuetImport, AsksWhichPartWithTheFirstChosen) {
    importDuet([](editor::DuetPartDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import duet"));
        EXPECT_NE(dialog.findChild<QLabel*>()->text().indexOf(QStringLiteral("duet.txt is a duet")), -1);
        QStringList choices;
        for (const QRadioButton* b : dialog.findChildren<QRadioButton*>()) choices << b->text();
        EXPECT_EQ(choices, (QStringList{QStringLiteral("Part &1"), QStringLiteral("Part &2"),
                                        QStringLiteral("&All parts, merged in time order")}));
        // The callback presses OK without touching the choice, so the table expected below also
        // shows that the preselected part is the one imported.
        EXPECT_TRUE(dialog.partButtons.front()->isChecked());
        return true;
    });
    // "Both now" at 1000 belongs to both singers, so it appears in this part and again in the
    // second one.
    expectTable({{"I ", 0}, {"sing\r\n", 100}, {"Both ", 1000}, {"now\r\n", 1100}});
    EXPECT_TRUE(editor.boxes.asked().empty()) << "a part chosen needs no warning";
}

TEST_F(EditorDuetImport, TakesTheSecondSingersPart) {
    importDuet([](editor::DuetPartDialog& dialog) {
        dialog.partButtons[1]->setChecked(true);
        return true;
    });
    expectTable({{"You ", 500}, {"too\r\n", 600}, {"Both ", 1000}, {"now\r\n", 1100}});
}

TEST_F(EditorDuetImport, MergesAllPartsInTimeOrder) {
    importDuet([](editor::DuetPartDialog& dialog) {
        dialog.allParts->setChecked(true);
        return true;
    });
    // Each part has four syllables, but the two of the shared line are taken once, so the merged
    // list has 4 + 4 - 2 = 6.
    expectTable({{"I ", 0}, {"sing\r\n", 100}, {"You ", 500}, {"too\r\n", 600}, {"Both ", 1000}, {"now\r\n", 1100}});
}

TEST_F(EditorDuetImport, CancelKeepsTheListAsItWas) {
    // Gives the list an entry that a wrong import would replace.
    window.txtSyll->setText(QStringLiteral("mine"));
    window.cmdAdd->click();
    editor.boxes.clear();
    importDuet([](editor::DuetPartDialog& dialog) {
        // Another part is chosen before Cancel, so the test also shows that a choice made and then
        // cancelled has no effect.
        dialog.partButtons[1]->setChecked(true);
        return false;
    });
    EXPECT_EQ(editor.entries(), QStringList{QStringLiteral("mine")});
    EXPECT_TRUE(editor.boxes.asked().empty()) << "nothing to replace once cancelled";
}

// The editor opened on an audio file with a duet's UltraStar file beside it and no lyrics file
// offers the import itself: it asks which part first, then the question counts that part.
TEST(EditorDuetOffer, AsksWhichPartBeforeOfferingTheImport) {
    const struct {
        const char* name;
        int choice;  // the part button to check; -1: all parts; 0: Cancel
        std::vector<Record> records;
        const char* counted;
    } cases[] = {
        {"part 1", 1, {{"I ", 0}, {"sing\r\n", 100}, {"Both ", 1000}, {"now\r\n", 1100}}, "(4 syllables)"},
        {"part 2", 2, {{"You ", 500}, {"too\r\n", 600}, {"Both ", 1000}, {"now\r\n", 1100}}, "(4 syllables)"},
        {"all parts",
         -1,
         {{"I ", 0}, {"sing\r\n", 100}, {"You ", 500}, {"too\r\n", 600}, {"Both ", 1000}, {"now\r\n", 1100}},
         "(6 syllables)"},
        {"cancelled", 0, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture editor;
        // Shares the audio file's base name, song, and has to be there before the window opens,
        // since the offer is made during opening.
        editor.writeFile(QStringLiteral("song.txt"), duetBytes());
        // Answers the offer that follows the choice of a part. In the cancelled case nothing may
        // use it, which the empty record below confirms.
        editor.boxes.queue(ui::MessageAnswer::Yes);
        const auto asked = std::make_shared<bool>(false);
        // The dialog comes up inside editor.open() further down, so the timer has to be waiting
        // before that call.
        QTimer::singleShot(0, [asked, choice = c.choice] {
            auto* dialog = qobject_cast<editor::DuetPartDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            *asked = true;
            // The test clicks with the mouse at a position, so the dialog must be on screen and
            // laid out first.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            EXPECT_NE(dialog->findChild<QLabel*>()->text().indexOf(QStringLiteral("song.txt is a duet")), -1);
            EXPECT_TRUE(dialog->partButtons.front()->isChecked());
            // On the circle: the buttons are as wide as the dialog, their captions are not.
            QRadioButton* button = choice > 0   ? dialog->partButtons[choice - 1]
                                   : choice < 0 ? dialog->allParts
                                                : nullptr;
            if (button) QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(choice == 0 ? QDialogButtonBox::Cancel
                                                                                         : QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
        EXPECT_TRUE(*asked) << "no duet question";
        // Only the cancelled case has no count. It must end without an offer and with an empty
        // list.
        if (!c.counted) {
            EXPECT_TRUE(editor.boxes.asked().empty()) << "a cancelled part choice imports nothing";
            EXPECT_EQ(window.lstSylls->count(), 0);
            continue;
        }
        ASSERT_EQ(editor.boxes.asked().size(), 1u);
        // The number is that of the part chosen, not of the whole file: 4 for either singer, 6 for
        // all parts merged.
        EXPECT_TRUE(editor.boxes.asked()[0].text.contains(QLatin1String(c.counted)))
            << editor.boxes.asked()[0].text.toStdString();
        // The user has just chosen the part, so the offer must not warn that only part of the duet
        // is taken.
        EXPECT_FALSE(editor.boxes.asked()[0].detail.contains(QLatin1String("only part")))
            << editor.boxes.asked()[0].detail.toStdString();
        ASSERT_EQ(window.lstSylls->count(), static_cast<int>(c.records.size()));
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            const int slot = static_cast<int>(i) + 1;
            EXPECT_EQ(editor.textOf(slot), c.records[i].text) << slot;
            EXPECT_EQ(editor.timeOf(slot), SlotValue::fromNumber(c.records[i].timeMs)) << slot;
        }
    }
}

}  // namespace
}  // namespace syllabeat::testing
