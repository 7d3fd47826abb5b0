// "Shift times…": the times of all syllables, or of those from the selected one on, moved
// by the same amount, in order and never below 1 ms.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>

#include "editor/shift_times_dialog.h"
#include "editor/time_shift.h"
#include "editor_fixture.h"

namespace syllabeat::testing {
namespace {

using lyrics::SlotValue;
using ui::MessageAnswer;

struct ShiftRow {
    const char* name;
    std::vector<double> before;  // 0: untimed
    int firstSlot;
    double deltaMs;
    std::vector<double> after;
    std::vector<int> changed;
};

const ShiftRow kShiftRows[] = {
    {"all later", {1000, 1500, 0, 2000}, 1, 250, {1250, 1750, 0, 2250}, {1, 2, 4}},
    {"all earlier, stopping at 1 ms", {300, 800, 2000}, 1, -500, {1, 300, 1500}, {1, 2, 3}},
    {"from the third on, earlier, stopping at the second's time",
     {1000, 1500, 1600, 4000},
     3,
     -200,
     {1000, 1500, 1500, 3800},
     {3, 4}},
    {"from the third on: an untimed second does not hold it, the first does",
     {1000, 0, 1600, 4000},
     3,
     -1000,
     {1000, 0, 1000, 3000},
     {3, 4}},
    {"nothing to move", {1000, 2000}, 1, 0, {1000, 2000}, {}},
};

TEST(ShiftTimes, MovesTimedSyllablesInOrderAndNeverBelowOneMillisecond) {
    for (const ShiftRow& row : kShiftRows) {
        SCOPED_TRACE(row.name);
        lyrics::Sylls table;
        const int n = static_cast<int>(row.before.size());
        for (int i = 0; i < n; ++i) table.SetTime(i + 1, SlotValue::fromNumber(row.before[i]));
        EXPECT_EQ(editor::shiftTimes(table, row.firstSlot, n, row.deltaMs), row.changed);
        for (int i = 0; i < n; ++i) EXPECT_EQ(lyrics::AsNumber(*table.TimeAt(i + 1)), row.after[i]) << "slot " << i + 1;
    }
}

TEST(ShiftTimes, SlotsBeyondTheRecordsAreLeftAlone) {
    lyrics::Sylls table;
    table.SetTime(1, SlotValue::fromNumber(1000));
    table.SetTime(2, SlotValue::fromNumber(2000));
    EXPECT_EQ(editor::shiftTimes(table, 1, 1, 100), std::vector<int>{1});
    EXPECT_EQ(lyrics::AsNumber(*table.TimeAt(2)), 2000.0);
}

const std::string kSong = lyricsBytes("MP3", "Song", "2026", "Band", "Me",
                                      {{"a", " 1000 "}, {"b", " 1500 "}, {"c", " 1600 "}, {"d", " 4000 "}});

// "Shift times…" in the list's menu.
void chooseShiftTimes(editor::EditorWindow& window) {
    auto* action = window.findChild<QAction*>(QStringLiteral("actShiftTimes"));
    ASSERT_NE(action, nullptr);
    action->trigger();
}

// Answers the dialog when it shows: fills it as `fill` says, then presses OK or Cancel.
void answerShiftDialog(std::function<void(editor::ShiftTimesDialog&)> fill, bool ok) {
    QTimer::singleShot(0, [fill = std::move(fill), ok] {
        auto* dialog = qobject_cast<editor::ShiftTimesDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        fill(*dialog);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
}

TEST(ShiftTimesWindow, FromTheSelectedSyllableOnShowsTheNewTimesAndCountsAsAChange) {
    EditorFixture editor;
    editor.writeFile(QStringLiteral("song.sbt"), kSong);
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
    window.lstSylls->setCurrentRow(2);
    answerShiftDialog(
        [](editor::ShiftTimesDialog& dialog) {
            EXPECT_TRUE(dialog.fromSelected->isEnabled());
            dialog.milliseconds->setValue(-200);
            dialog.fromSelected->setChecked(true);
        },
        true);
    chooseShiftTimes(window);
    EXPECT_EQ(editor.entries(), (QStringList{QStringLiteral("a\t\t1000 ms"), QStringLiteral("b\t\t1500 ms"),
                                             QStringLiteral("c\t\t1500 ms"), QStringLiteral("d\t\t3800 ms")}));
    EXPECT_EQ(lyrics::AsNumber(editor.timeOf(4)), 3800.0);

    editor.boxes.queue(MessageAnswer::No);
    window.cmdCancel->click();
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_EQ(editor.boxes.asked()[0].text, QStringLiteral("Discard the changes to the lyrics of this song?"));
}

TEST(ShiftTimesWindow, AllSyllablesAndCancel) {
    EditorFixture editor;
    editor.writeFile(QStringLiteral("song.sbt"), kSong);
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
    window.lstSylls->clearSelection();

    answerShiftDialog(
        [](editor::ShiftTimesDialog& dialog) {
            EXPECT_FALSE(dialog.fromSelected->isEnabled());  // nothing selected to start from
            dialog.milliseconds->setValue(500);
        },
        false);
    chooseShiftTimes(window);
    EXPECT_EQ(lyrics::AsNumber(editor.timeOf(1)), 1000.0);

    answerShiftDialog([](editor::ShiftTimesDialog& dialog) { dialog.milliseconds->setValue(500); }, true);
    chooseShiftTimes(window);
    EXPECT_EQ(editor.entries(), (QStringList{QStringLiteral("a\t\t1500 ms"), QStringLiteral("b\t\t2000 ms"),
                                             QStringLiteral("c\t\t2100 ms"), QStringLiteral("d\t\t4500 ms")}));

    // Saved as shown.
    window.cmdSave->click();
    EXPECT_NE(editor.readFile(QStringLiteral("song.sbt")).find("1500"), std::string::npos);
    EXPECT_NE(editor.readFile(QStringLiteral("song.sbt")).find("4500"), std::string::npos);
}

}  // namespace
}  // namespace syllabeat::testing
