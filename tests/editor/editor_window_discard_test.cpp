// Closing the editor without saving (Cancel, Escape, the close box) asks before it throws
// away changes, and asks nothing when there are none.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "editor_fixture.h"

namespace syllabeat::testing {
namespace {

using lyrics::SlotValue;
using ui::MessageAnswer;

// Two syllables are needed: the nudging change below works on the second row. "Band" is the value
// the changed-back case returns to, and the whole string is compared with the file after closing.
const std::string kSun = lyricsBytes("MP3", "Sun", "2005", "Band", "Me", {{"Hel", " 800 "}, {"lo", " 950 "}});

struct CloseWay {
    const char* name;
    std::function<void(editor::EditorWindow&)> close;
    bool stops;  // playback stopped on closing
};

// Each way takes the window as an argument because the test opens a new one for every combination.
const CloseWay kCloseWays[] = {
    {"Cancel", [](editor::EditorWindow& w) { w.cmdCancel->click(); }, true},
    {"Escape", [](editor::EditorWindow& w) { QTest::keyClick(w.txtSyll, Qt::Key_Escape); }, true},
    {"close box", [](editor::EditorWindow& w) { w.close(); }, false},
};

// `make` gets the fixture besides the window, since some changes have to script a message box
// answer or move the player's clock. `changed` says whether closing must ask afterwards.
struct Change {
    const char* name;
    std::function<void(EditorFixture&, editor::EditorWindow&)> make;
    bool changed;
};

const Change kChanges[] = {
    {"nothing", [](EditorFixture&, editor::EditorWindow&) {}, false},
    {"a syllable added",
     [](EditorFixture&, editor::EditorWindow& w) {
         w.txtSyll->setText(QStringLiteral("la"));
         w.cmdAdd->click();
     },
     true},
    {"a syllable deleted",
     [](EditorFixture& e, editor::EditorWindow& w) {
         w.lstSylls->setCurrentRow(0);
         // Queued before the click, because the question comes up while the click is being
         // handled.
         e.boxes.queue(MessageAnswer::Yes);
         w.cmdDel->click();
     },
     true},
    {"a time taken by the timing pass",
     [](EditorFixture& e, editor::EditorWindow& w) {
         e.boxes.queue(MessageAnswer::Ok);
         w.cmdStart->click();
         // The clock is set by hand between START and NEXT, so the time taken does not depend on
         // real playback.
         e.player.setClock(2.5);
         w.cmdNext->click();
     },
     true},
    {"a time nudged in the list",
     [](EditorFixture&, editor::EditorWindow& w) {
         w.lstSylls->setFocus();
         w.lstSylls->setCurrentRow(1);
         QTest::keyClick(w.lstSylls, Qt::Key_Right, Qt::ControlModifier);
     },
     true},
    {"a header box", [](EditorFixture&, editor::EditorWindow& w) { w.txtAuthor->setText(QStringLiteral("Other")); },
     true},
    {"the neutral box", [](EditorFixture&, editor::EditorWindow& w) { w.chkIndep->setChecked(true); }, true},
    {"a header box changed and changed back",
     [](EditorFixture&, editor::EditorWindow& w) {
         // Ends on the value the file holds, so this must count as no change: what matters is the
         // contents at closing, not that an edit took place.
         w.txtAuthor->setText(QStringLiteral("Other"));
         w.txtAuthor->setText(QStringLiteral("Band"));
     },
     false},
};

// Runs every way with every change and both answers: 3 x 8 x 2 = 48 combinations, less the 6 where
// nothing changed and the answer would be No, which leaves 42.
TEST(EditorDiscard, ClosingAsksOnlyWhenSomethingChangedAndNoKeepsTheWindow) {
    for (const CloseWay& way : kCloseWays) {
        for (const Change& change : kChanges) {
            for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
                if (!change.changed && answer == MessageAnswer::No) continue;  // nothing is asked
                SCOPED_TRACE(std::string(way.name) + " after " + change.name +
                             (answer == MessageAnswer::Yes ? ", Yes" : ", No"));
                // A new fixture for each combination keeps files, queued answers and player calls
                // of one from reaching the next.
                EditorFixture editor;
                editor.writeFile(QStringLiteral("sun.sbt"), kSun);
                editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("sun.sbt")));
                window.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
                change.make(editor, window);
                // Taken after the change and before closing, so the comparison at the end shows
                // that the change itself survived the question.
                const QStringList entries = editor.entries();
                // Deleting a syllable and starting the pass have questions of their own. Emptying
                // the record between the change and the closing makes the count below that of the
                // closing alone.
                editor.boxes.clear();
                editor.player.clearCalls();
                // Queued for the unchanged cases too, where the empty record shows that nothing
                // used it.
                editor.boxes.queue(answer);

                way.close(window);

                if (!change.changed) {
                    EXPECT_TRUE(editor.boxes.asked().empty());
                    EXPECT_FALSE(window.isVisible());
                    continue;
                }
                ASSERT_EQ(editor.boxes.asked().size(), 1u);
                const ui::MessageRequest& box = editor.boxes.asked()[0];
                EXPECT_EQ(box.text, QStringLiteral("Discard the changes to the lyrics of this song?"));
                EXPECT_EQ(box.icon, ui::MessageIcon::Question);
                EXPECT_EQ(box.buttons, ui::MessageButtons::YesNo);
                EXPECT_TRUE(box.secondButtonIsDefault);  // No
                const bool closes = answer == MessageAnswer::Yes;
                EXPECT_EQ(window.isVisible(), !closes);
                // "stop" is expected only if the window really closes and this way stops playback.
                // Escape answered No gives false && true, so the question must come before the
                // stopping; the close box answered Yes gives true && false.
                EXPECT_EQ(editor.player.calls().contains(QStringLiteral("stop")), closes && way.stops);
                EXPECT_EQ(editor.entries(), entries);
                // Neither answer may write: Yes drops the changes and No leaves them in the
                // window, so the file keeps its first bytes.
                EXPECT_EQ(editor.readFile(QStringLiteral("sun.sbt")), kSun);
            }
        }
    }
}

// A song without lyrics: typed syllables are changes, an empty window is none.
TEST(EditorDiscard, TypedSyllablesOfANewSongAreChanges) {
    EditorFixture editor;
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("new.mp3")));
    window.txtSyll->setText(QStringLiteral("la"));
    window.cmdAdd->click();
    window.cmdCancel->click();  // unscripted: the default answer, No
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(editor.entries(), QStringList{QStringLiteral("la")});

    // Nothing was saved from the first window, so new.mp3 still has no lyrics and this one opens
    // empty. The record is cleared next because it still holds the first window's question.
    editor::EditorWindow& empty = editor.open(editor.path(QStringLiteral("new.mp3")));
    editor.boxes.clear();
    empty.cmdCancel->click();
    EXPECT_TRUE(editor.boxes.asked().empty());
    EXPECT_FALSE(empty.isVisible());
}

}  // namespace
}  // namespace syllabeat::testing
