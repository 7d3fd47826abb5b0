// Lines of Chinese and Japanese pasted, or committed by an input method, into the syllable
// box: Enter makes a syllable of each character, START and NEXT SYLLABLE time them, and Save
// & Exit writes them as UTF-8 after the mark.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "../lyrics/world_songs.h"
#include "editor_fixture.h"
#include "lyrics/lyrics_file.h"
#include "type_text.h"

namespace syllabeat::testing {
namespace {

// Puts text into the editor's boxes by clipboard, by input method commit and by key, and checks
// how the syllable box cuts it into list entries when a key ends it. The paste helper goes through
// the application's clipboard and Ctrl+V, the commit helper sends the event straight to the
// widget, and both have finished when they return, so a test may read the box on its next line.
// The table test opens a new fixture for each case, while the fixture tests work on one window
// that starts with the focus in the syllable box. The last test carries two pasted lines through
// the timing pass and the save, then parses the written bytes again.
void paste(QLineEdit* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// sendEvent delivers the event before it returns, so the event can live on the stack; a posted
// event would have to be on the heap.
void commit(QWidget* box, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(box, &event);
}

class EditorPaste : public ::testing::Test {
protected:
    EditorPaste() : window(editor.open()) { window.txtSyll->setFocus(); }
    // Must stay declared before the window reference: members are built in this order, and the
    // constructor binds the reference to what open() on this fixture returns.
    EditorFixture editor;
    editor::EditorWindow& window;
};

TEST(EditorPasteLine, APastedLineAndEnterMakeASyllableACharacterInScriptsWithoutSpaces) {
    const struct {
        QString pasted;
        // The expected entries in list order, the last one carrying the \r\n that Enter adds.
        // Punctuation stays with the character before it, so はい、そう。 has six characters but gives
        // four entries, and a Latin run inside Japanese stays whole, so 私はJohnです gives five.
        QStringList syllables;
    } cases[] = {
        {QStringLiteral("さくらさくら"),
         {QStringLiteral("さ"), QStringLiteral("く"), QStringLiteral("ら"), QStringLiteral("さ"), QStringLiteral("く"),
          QStringLiteral("ら\r\n")}},
        {QStringLiteral("月亮代表我的心"),
         {QStringLiteral("月"), QStringLiteral("亮"), QStringLiteral("代"), QStringLiteral("表"), QStringLiteral("我"),
          QStringLiteral("的"), QStringLiteral("心\r\n")}},
        // か and a combining dakuten, two code points, are one syllable.
        {QStringLiteral("か\u3099ぜ"), {QStringLiteral("か\u3099"), QStringLiteral("ぜ\r\n")}},
        {QStringLiteral("はい、そう。"),
         {QStringLiteral("は"), QStringLiteral("い、"), QStringLiteral("そ"), QStringLiteral("う。\r\n")}},
        {QStringLiteral("你好！"), {QStringLiteral("你"), QStringLiteral("好！\r\n")}},
        {QStringLiteral("私はJohnです"),
         {QStringLiteral("私"), QStringLiteral("は"), QStringLiteral("John"), QStringLiteral("で"),
          QStringLiteral("す\r\n")}},
        // Latin pastes stay one syllable, spaces and hyphens and all.
        {QStringLiteral("Hello"), {QStringLiteral("Hello\r\n")}},
        {QStringLiteral("Hel-lo my world"), {QStringLiteral("Hel-lo my world\r\n")}},
    };
    for (const auto& c : cases) {
        EditorFixture editor;
        editor::EditorWindow& window = editor.open();
        window.txtSyll->setFocus();
        paste(window.txtSyll, c.pasted);
        // The paste itself must not split anything: the whole line is still in the box until Enter
        // is pressed.
        ASSERT_EQ(window.txtSyll->text(), c.pasted);
        QTest::keyClick(window.txtSyll, Qt::Key_Return);
        EXPECT_EQ(window.txtSyll->text(), QString());
        EXPECT_EQ(editor.entries(), c.syllables) << c.pasted.toStdString();
        // List entries count from 0 and table slots from 1, so entry k is checked against slot k +
        // 1.
        for (qsizetype k = 0; k < c.syllables.size(); ++k) {
            EXPECT_EQ(editor.textOf(static_cast<int>(k) + 1), c.syllables[k].toStdString());
        }
        // The selection ends on the last syllable made: the seven characters of 月亮代表我的心 leave
        // entry 6 selected.
        EXPECT_EQ(window.selectedEntry(), c.syllables.size() - 1);
    }
}

TEST_F(EditorPaste, TheContextMenusPasteWorksAsCtrlV) {
    // The clipboard is filled before the menu is made, because Qt decides while building the menu
    // whether Paste is enabled.
    QApplication::clipboard()->setText(QStringLiteral("夜空"));
    // Qt hands the menu over to the caller, so the unique_ptr has to delete it.
    const std::unique_ptr<QMenu> menu(window.txtSyll->createStandardContextMenu());
    QAction* pasteAction = nullptr;
    for (QAction* action : menu->actions()) {
        // Only the start is compared, since Qt may put the shortcut after the label in the same
        // text.
        if (action->text().startsWith(QLatin1String("&Paste"))) pasteAction = action;
    }
    ASSERT_NE(pasteAction, nullptr);
    ASSERT_TRUE(pasteAction->isEnabled());
    pasteAction->trigger();
    QTest::keyClick(window.txtSyll, Qt::Key_Return);
    EXPECT_EQ(editor.entries(), (QStringList{QStringLiteral("夜"), QStringLiteral("空\r\n")}));
}

TEST_F(EditorPaste, AddKeepsAPastedLineAsOneSyllable) {
    paste(window.txtSyll, QStringLiteral("今日"));
    QTest::mouseClick(window.cmdAdd, Qt::LeftButton);
    // Unlike Enter or Space, Add neither splits the two characters nor puts a line break or a
    // space after them.
    EXPECT_EQ(editor.entries(), QStringList{QStringLiteral("今日")});
}

TEST_F(EditorPaste, AnInputMethodsCommitIsTypedTextInTheSyllableBox) {
    // No syllable key in it: the box just takes it, and Enter then splits it.
    commit(window.txtSyll, QStringLiteral("東京"));
    EXPECT_EQ(window.txtSyll->text(), QStringLiteral("東京"));
    EXPECT_EQ(window.lstSylls->count(), 0);
    // Space splits as Enter does, but the last syllable gets a space where Enter would give it a
    // line break.
    QTest::keyClick(window.txtSyll, Qt::Key_Space);
    EXPECT_EQ(editor.entries(), (QStringList{QStringLiteral("東"), QStringLiteral("京 ")}));

    // A space, a dash and a line break in a commit end syllables as the keys would.
    commit(window.txtSyll, QStringLiteral("Hel-lo wor"));
    EXPECT_EQ(window.txtSyll->text(), QStringLiteral("wor"));
    // "ld" joins the "wor" still in the box, and the single \n ends "world" and is stored as \r\n.
    // The です after it stays whole, since nothing has ended it yet.
    commit(window.txtSyll, QStringLiteral("ld\nです"));
    EXPECT_EQ(window.txtSyll->text(), QStringLiteral("です"));
    EXPECT_EQ(editor.entries(), (QStringList{QStringLiteral("東"), QStringLiteral("京 "), QStringLiteral("Hel"),
                                             QStringLiteral("lo "), QStringLiteral("world\r\n")}));
}

TEST_F(EditorPaste, AnInputMethodsCommitAndAPasteReachTheHeaderBoxes) {
    for (QLineEdit* box : {window.txtSongname, window.txtAuthor, window.txtCYear, window.txtWriter}) {
        box->setFocus();
        commit(box, QStringLiteral("月亮"));
        // The space and the dash, which end syllables in the syllable box, are plain text in these
        // boxes.
        paste(box, QStringLiteral(" 代表-我"));
        typeText(box, QStringLiteral("的心"));
        EXPECT_EQ(box->text(), QStringLiteral("月亮 代表-我的心")) << box->objectName().toStdString();
    }
}

TEST_F(EditorPaste, PastedLinesAreTimedAndSavedAsUtf8) {
    QTest::keyClicks(window.txtFile, editor.path(QStringLiteral("song.mp3")));
    typeText(window.txtSongname, QStringLiteral("さくら"));
    QTest::keyClicks(window.txtCYear, QStringLiteral("2024"));
    typeText(window.txtAuthor, QStringLiteral("日本古謡"));
    QTest::keyClicks(window.txtWriter, QStringLiteral("Me"));
    window.txtSyll->setFocus();
    for (const QString& line : {QStringLiteral("さくら、か\u3099ぜ"), QStringLiteral("我爱Johnです。")}) {
        paste(window.txtSyll, line);
        QTest::keyClick(window.txtSyll, Qt::Key_Return);
    }
    // Five syllables from each line: the combining mark stays with か, and 、 and 。 stay with the
    // characters before them.
    const std::vector<std::string> syllables = {"さ", "く", "ら、", "か\u3099", "ぜ\r\n",
                                                "我", "爱", "John", "で",       "す。\r\n"};
    ASSERT_EQ(window.lstSylls->count(), static_cast<int>(syllables.size()));

    // The answer has to be waiting before START is clicked, because the confirmation is asked
    // during the click.
    editor.boxes.queue(ui::MessageAnswer::Ok);
    QTest::mouseClick(window.cmdStart, Qt::LeftButton);  // START
    for (std::size_t k = 0; k < syllables.size(); ++k) {
        // The player's clock runs in seconds and the expected times are in milliseconds; dividing
        // by 1000.0 keeps the fraction.
        editor.player.setClock(lyrics::testing::WorldSong::timeMs(k) / 1000.0);
        QTest::mouseClick(window.cmdNext, Qt::LeftButton);
    }
    QTest::mouseClick(window.cmdStart, Qt::LeftButton);  // Done
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    // The start confirmation is the only message allowed. A failed save would show up here under
    // another title, with its text in the test output.
    for (const ui::MessageRequest& asked : editor.boxes.asked()) {
        EXPECT_EQ(asked.title, QStringLiteral("Start making karaoke of it!")) << asked.text.toStdString();
    }
    EXPECT_FALSE(window.isVisible());

    const std::string bytes = editor.readFile(QStringLiteral("song.sbt"));
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBFMP3")) << bytes;
    lyrics::Sylls table;
    const lyrics::ReadOutcome read = lyrics::parseLyrics(bytes, table);
    EXPECT_EQ(read.encoding, lyrics::FileEncoding::Utf8);
    EXPECT_EQ(read.header, (lyrics::LyricsHeader{"MP3", "さくら", "2024", "日本古謡", "Me"}));
    // Stops the test on a wrong count, so that the loop does not dereference slots that were never
    // filled.
    ASSERT_EQ(read.records, static_cast<int>(syllables.size()));
    for (std::size_t k = 0; k < syllables.size(); ++k) {
        const int slot = static_cast<int>(k + 1);
        EXPECT_EQ(lyrics::AsText(*table.TextAt(slot)), syllables[k]);
        EXPECT_EQ(*table.TimeAt(slot), lyrics::SlotValue::fromNumber(lyrics::testing::WorldSong::timeMs(k)));
    }
}

}  // namespace
}  // namespace syllabeat::testing
