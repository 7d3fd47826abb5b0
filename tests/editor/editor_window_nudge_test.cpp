// Ctrl+Left / Ctrl+Right in the syllable list nudge the selected syllable's time, held
// between its neighbours' times.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "editor_fixture.h"

namespace syllabeat::testing {
namespace {

using lyrics::SlotValue;
using ui::MessageAnswer;

// Four timed syllables; "e", typed after the load, has no time.
const std::string kSong = lyricsBytes("MP3", "Song", "2026", "Band", "Me",
                                      {{"a", " 50 "}, {"b", " 1000 "}, {"c", " 1500 "}, {"d", " 1520 "}});

// One key press on the selected entry. The entry is a list row counted from 0, so its table slot
// is entry + 1.
struct NudgeRow {
    const char* name;
    int entry;
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    std::optional<double> timeMs;  // the syllable's time afterwards; nothing: still no time
    QString shown;                 // its entry afterwards
};

const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Ctrl moves by 10 ms and Ctrl+Shift by 100. The result is then held between the neighbours: c
// would go from 1500 to 1600 but stops at d's 1520, and d would go from 1520 to 1420 but stops at
// c's 1500. The first syllable has no neighbour before it and stops at 1, where 50 - 100 would
// give -50.
const NudgeRow kRows[] = {
    {"Ctrl+Left", 1, kCtrl, Qt::Key_Left, 990, QStringLiteral("b\t\t990 ms")},
    {"Ctrl+Right", 1, kCtrl, Qt::Key_Right, 1010, QStringLiteral("b\t\t1010 ms")},
    {"Ctrl+Shift+Left", 1, kCtrlShift, Qt::Key_Left, 900, QStringLiteral("b\t\t900 ms")},
    {"Ctrl+Shift+Right", 1, kCtrlShift, Qt::Key_Right, 1100, QStringLiteral("b\t\t1100 ms")},
    {"held at the next syllable's time", 2, kCtrlShift, Qt::Key_Right, 1520, QStringLiteral("c\t\t1520 ms")},
    {"held at the previous syllable's time", 3, kCtrlShift, Qt::Key_Left, 1500, QStringLiteral("d\t\t1500 ms")},
    {"the first syllable stops at 1 ms", 0, kCtrlShift, Qt::Key_Left, 1, QStringLiteral("a\t\t1 ms")},
    {"the first syllable moves later", 0, kCtrl, Qt::Key_Right, 60, QStringLiteral("a\t\t60 ms")},
    {"the last timed syllable: an untimed one after it does not hold it", 3, kCtrlShift, Qt::Key_Right, 1620,
     QStringLiteral("d\t\t1620 ms")},
    {"the last syllable, untimed, is not moved", 4, kCtrlShift, Qt::Key_Right, std::nullopt, QStringLiteral("e")},
    {"an arrow without Ctrl nudges nothing", 1, Qt::NoModifier, Qt::Key_Right, 1000, QStringLiteral("b\t\t1000 ms")},
};

TEST(EditorNudge, CtrlArrowsMoveTheSelectedTimeBetweenItsNeighbours) {
    for (const NudgeRow& row : kRows) {
        SCOPED_TRACE(row.name);
        // A new editor for each row, so the nudges do not add up from row to row.
        EditorFixture editor;
        editor.writeFile(QStringLiteral("song.sbt"), kSong);
        editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
        // Typed after the load, "e" becomes the fifth entry and has no time; it is both the
        // untimed neighbour of d and the untimed syllable of its own row.
        window.txtSyll->setText(QStringLiteral("e"));
        window.cmdAdd->click();
        ASSERT_EQ(window.lstSylls->count(), 5);
        const QStringList before = editor.entries();
        window.lstSylls->setFocus();
        window.lstSylls->setCurrentRow(row.entry);

        QTest::keyClick(window.lstSylls, row.key, row.modifiers);

        const SlotValue time = editor.timeOf(row.entry + 1);
        if (row.timeMs) {
            EXPECT_EQ(lyrics::AsNumber(time), row.timeMs);
        } else {
            EXPECT_TRUE(time.isEmpty());
        }
        // The whole list is compared, so a nudge that touched a neighbour's entry would fail as
        // well.
        QStringList expected = before;
        expected[row.entry] = row.shown;
        EXPECT_EQ(editor.entries(), expected);  // only the selected entry shows a new time
        // The arrow key must not move the selection, or a second press would nudge another
        // syllable.
        EXPECT_EQ(window.selectedEntry(), row.entry);
    }
}

TEST(EditorNudge, NudgesAddUpAndCountAsAChange) {
    EditorFixture editor;
    editor.writeFile(QStringLiteral("song.sbt"), kSong);
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.lstSylls->setFocus();
    window.lstSylls->setCurrentRow(1);
    // Three steps of 10 and one of 100 back: 1000 + 30 - 100 = 930. The nudges start from the
    // current time, not from the loaded one.
    for (int i = 0; i < 3; ++i) QTest::keyClick(window.lstSylls, Qt::Key_Right, kCtrl);
    QTest::keyClick(window.lstSylls, Qt::Key_Left, kCtrlShift);
    EXPECT_EQ(editor.timeOf(2), SlotValue::fromNumber(930));

    window.cmdCancel->click();  // unscripted answer: No, keep the window
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_EQ(editor.boxes.asked()[0].title, QStringLiteral("Discard changes"));
    EXPECT_TRUE(window.isVisible());
}

// Both syllables stand at 700, so the 710 asked for is held at 700. As nothing changed, Cancel
// must close the window without the question that the test above expects.
TEST(EditorNudge, ANudgeThatCannotMoveIsNoChange) {
    EditorFixture editor;
    editor.writeFile(QStringLiteral("song.sbt"),
                     lyricsBytes("MP3", "Song", "2026", "Band", "Me", {{"a", " 700 "}, {"b", " 700 "}}));
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
    window.lstSylls->setFocus();
    window.lstSylls->setCurrentRow(0);
    QTest::keyClick(window.lstSylls, Qt::Key_Right, kCtrl);
    EXPECT_EQ(lyrics::AsNumber(editor.timeOf(1)), 700.0);
    window.cmdCancel->click();
    EXPECT_TRUE(editor.boxes.asked().empty());
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace syllabeat::testing
