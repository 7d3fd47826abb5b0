// START with a syllable still in the syllable box: the editor asks whether to add it before
// the pass, so that it is timed and saved.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "editor_fixture.h"

namespace syllabeat::testing {
namespace {

using editor::PassState;
using ui::MessageAnswer;

// Presses START with text left in the syllable box and checks the two messages that follow:
// whether to add the text, then whether to start. Answers are queued before the click, in the
// order the messages will ask for them, because both are asked while the click is being handled.
// The tests then look at the list, the table, the box and the state of the pass, which together
// show whether the text was added and whether the pass began. The same button ends a running pass,
// and then nothing is asked about the box.
const QString kQuestion = QStringLiteral("The syllable box still holds \"lo\". Add it to the list before starting?");

TEST(EditorStartBox, StartAsksToAddTheSyllableLeftInTheBoxBeforeTheStartConfirmation) {
    // The two answers work apart from each other: No leaves "lo" in the box but the pass still
    // starts, and Cancel keeps the pass from starting but does not take back a syllable already
    // added.
    const struct {
        const char* name;
        // With 0 the list is empty when START is pressed, so the syllable from the box is the only
        // one there is to time.
        int typedBefore;                     // syllables added with Add before "lo" is typed
        std::vector<MessageAnswer> answers;  // to the question, then to the confirmation
        QStringList entries;
        QString boxAfter;
        PassState state;
    } cases[] = {
        {"added",
         1,
         {MessageAnswer::Yes, MessageAnswer::Ok},
         {QStringLiteral("Hel"), QStringLiteral("lo")},
         {},
         PassState::Running},
        {"left out",
         1,
         {MessageAnswer::No, MessageAnswer::Ok},
         {QStringLiteral("Hel")},
         QStringLiteral("lo"),
         PassState::Running},
        {"added, start cancelled",
         1,
         {MessageAnswer::Yes, MessageAnswer::Cancel},
         {QStringLiteral("Hel"), QStringLiteral("lo")},
         {},
         PassState::Ready},
        {"the only syllable",
         0,
         {MessageAnswer::Yes, MessageAnswer::Ok},
         {QStringLiteral("lo")},
         {},
         PassState::Running},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture editor;
        editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
        if (c.typedBefore > 0) {
            QTest::keyClicks(window.txtSyll, QStringLiteral("Hel"));
            QTest::mouseClick(window.cmdAdd, Qt::LeftButton);
        }
        QTest::keyClicks(window.txtSyll, QStringLiteral("lo"));
        for (const MessageAnswer answer : c.answers) editor.boxes.queue(answer);

        QTest::mouseClick(window.cmdStart, Qt::LeftButton);

        // Both messages come up in every row, even after No to the first one.
        ASSERT_EQ(editor.boxes.asked().size(), 2u);
        const ui::MessageRequest& question = editor.boxes.asked()[0];
        EXPECT_EQ(question.text, kQuestion);
        EXPECT_EQ(question.buttons, ui::MessageButtons::YesNo);
        EXPECT_EQ(question.icon, ui::MessageIcon::Question);
        EXPECT_EQ(editor.boxes.asked()[1].title, QStringLiteral("Start making karaoke of it!"));
        QStringList shown;
        // An entry with a time has tabs after its text, as in "Hel\t\t800 ms"; the part before the
        // first tab is the text alone.
        for (const QString& entry : editor.entries()) shown << entry.section(QLatin1Char('\t'), 0, 0);
        EXPECT_EQ(shown, c.entries);
        // Slots count from 1, so the number of entries is also the slot of the last one: with
        // "Hel" and "lo" this reads slot 2.
        EXPECT_EQ(editor.textOf(static_cast<int>(c.entries.size())), c.entries.back().toStdString());
        EXPECT_EQ(window.txtSyll->text(), c.boxAfter);
        EXPECT_EQ(window.passState(), c.state);
    }
}

TEST(EditorStartBox, NoQuestionWithAnEmptyBoxOrWhenDoneEndsThePass) {
    EditorFixture editor;
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
    QTest::keyClicks(window.txtSyll, QStringLiteral("Hel"));
    QTest::mouseClick(window.cmdAdd, Qt::LeftButton);
    editor.boxes.queue(MessageAnswer::Ok);
    QTest::mouseClick(window.cmdStart, Qt::LeftButton);
    // Add has emptied the box, so the start confirmation is the only message.
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    ASSERT_EQ(window.passState(), PassState::Running);

    QTest::keyClicks(window.txtSyll, QStringLiteral("lo"));  // typed during the pass, for Add
    QTest::mouseClick(window.cmdStart, Qt::LeftButton);      // Done
    // Still the one message from the start: the same button now means Done and ends the pass
    // without asking about "lo".
    EXPECT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_EQ(window.passState(), PassState::Finished);
}

TEST(EditorStartBox, ASyllableOfAnyScriptInTheBoxIsAddedAndTheStartGoesOn) {
    EditorFixture editor;
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
    QTest::keyClicks(window.txtSyll, QStringLiteral("Hel"));
    QTest::mouseClick(window.cmdAdd, Qt::LeftButton);
    // A character beyond Windows-1252, typed as an input method would (keyClicks takes ASCII).
    for (const QTest::KeyAction action : {QTest::Press, QTest::Release}) {
        // The character travels as the event's text with no key of its own. Press and release are
        // both sent, as for a real key.
        QTest::sendKeyEvent(action, window.txtSyll, Qt::Key_unknown, QStringLiteral("日"), Qt::NoModifier);
    }
    editor.boxes.queue(MessageAnswer::Yes);
    editor.boxes.queue(MessageAnswer::Ok);
    QTest::mouseClick(window.cmdStart, Qt::LeftButton);
    ASSERT_EQ(editor.boxes.asked().size(), 2u);  // whether to add it, then the start
    EXPECT_EQ(editor.boxes.asked()[1].title, QStringLiteral("Start making karaoke of it!"));
    EXPECT_EQ(window.txtSyll->text(), QString());
    ASSERT_EQ(window.lstSylls->count(), 2);
    EXPECT_EQ(window.lstSylls->item(1)->text(), QStringLiteral("日"));
    // The table holds UTF-8: 日 is U+65E5, which takes the three bytes E6 97 A5.
    EXPECT_EQ(editor.textOf(2), "\xE6\x97\xA5");
    EXPECT_EQ(window.passState(), PassState::Running);
}

}  // namespace
}  // namespace syllabeat::testing
