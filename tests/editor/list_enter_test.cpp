// Enter in the syllable list: with no pass running it opens the selected syllable's dialog,
// as a double-click does, instead of pressing Add, the default button, which would add an
// empty syllable.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "editor/syllable_dialog.h"
#include "editor_fixture.h"

namespace syllabeat::testing {
namespace {

using editor::PassState;
using editor::SyllableDialog;
using ui::MessageAnswer;

class ListEnter : public ::testing::Test {
protected:
    ListEnter() : window(editor.open(editor.path(QStringLiteral("song.mp3")))) {
        for (const char* s : {"Hel", "lo", "world"}) {
            QTest::keyClicks(window.txtSyll, QLatin1String(s));
            QTest::keyClick(window.txtSyll, Qt::Key_Space);
        }
    }
    // A pass that times the first two syllables, pressed with Enter, then Done.
    void timeTwo() {
        editor.boxes.queue(MessageAnswer::Ok);
        QTest::mouseClick(window.cmdStart, Qt::LeftButton);
        ASSERT_EQ(window.passState(), PassState::Running);
        for (const double seconds : {1.0, 2.0}) {
            editor.player.setClock(seconds);
            QTest::keyClick(window.focusWidget(), Qt::Key_Return);  // NEXT SYLLABLE has the focus
        }
        QTest::mouseClick(window.cmdStart, Qt::LeftButton);  // Done
        ASSERT_EQ(window.passState(), PassState::Finished);
        ASSERT_EQ(editor.boxes.asked().size(), 1u);
        editor.boxes.clear();
    }
    void clickEntry(int entry) {
        QListWidget& list = *window.lstSylls;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(entry)).center());
        ASSERT_EQ(window.selectedEntry(), entry);
    }
    // The text the edit dialog opened with on the key, or "" when none opened.
    QString dialogTextOnKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (auto* dialog = qobject_cast<SyllableDialog*>(QApplication::activeModalWidget())) {
                opened = dialog->txtSyllText->text();
                dialog->cmdCancel->click();
            }
        });
        QTest::keyClick(window.lstSylls, key, modifiers);
        QTest::qWait(20);  // lets the timer run when no dialog opened
        return opened;
    }

    EditorFixture editor;
    editor::EditorWindow& window;
};

TEST_F(ListEnter, EnterAfterAPassOpensTheSelectedSyllableAndAddsNothing) {
    timeTwo();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int entry;
    } cases[] = {{Qt::Key_Return, Qt::NoModifier, 1}, {Qt::Key_Enter, Qt::KeypadModifier, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key == Qt::Key_Return ? "Return" : "keypad Enter");
        clickEntry(c.entry);
        EXPECT_EQ(dialogTextOnKey(c.key, c.modifiers), QLatin1String(c.entry == 0 ? "Hel " : "lo "));
        EXPECT_TRUE(editor.boxes.asked().empty());
        EXPECT_EQ(window.lstSylls->count(), 3);
        EXPECT_TRUE(window.isEnabled());
    }
}

TEST_F(ListEnter, EnterOnAnUntimedSyllableAsksFirstAsADoubleClickDoes) {
    clickEntry(2);
    editor.boxes.queue(MessageAnswer::No);
    EXPECT_EQ(dialogTextOnKey(Qt::Key_Return, Qt::NoModifier), QString());
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_EQ(editor.boxes.asked()[0].title, QStringLiteral("Nothing to edit"));
    EXPECT_EQ(window.lstSylls->count(), 3);
}

TEST_F(ListEnter, AddStillAddsAnEmptySyllableFromAnEmptyBox) {
    timeTwo();
    QTest::mouseClick(window.cmdAdd, Qt::LeftButton);
    ASSERT_EQ(window.lstSylls->count(), 4);
    EXPECT_EQ(editor.textOf(4), "");
}

}  // namespace
}  // namespace syllabeat::testing
