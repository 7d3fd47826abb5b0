// The player and the editor together, wired as main() wires them: a song entered in the
// editor is in the player's window as soon as Save & Exit has written it.
#include <QDialog>
#include <QListWidget>
#include <QTimer>

#include "../player/player_window_fixture.h"
#include "editor/editor_launcher.h"
#include "editor/editor_window.h"

namespace syllabeat::testing {
namespace {

class EditFromPlayer : public PlayerWindowTest {
protected:
    void SetUp() override {
        PlayerWindowTest::SetUp();
        window->setEditorOpener([this] {
            return editor::openEditor(window.get(), window->editorFileText(), player, boxes, dialogs,
                                      window->editorImportFile());
        });
        ASSERT_TRUE(QFile::copy(QStringLiteral(SYLLABEAT_FIXTURES "/media/cbr.mp3"), path("song.mp3")));
        showActive();
    }

    // Clicks Edit/New and, once the editor is up, does what `inEditor` does there. An editor
    // left open is closed after a while, so that a failure ends the test instead of hanging it.
    void editWith(const std::function<void(editor::EditorWindow&)>& inEditor) {
        bool reached = false;
        QTimer::singleShot(0, window.get(), [&] {
            auto* editorWindow = window->findChild<editor::EditorWindow*>(QStringLiteral("frmCreate"));
            ASSERT_NE(editorWindow, nullptr);
            reached = true;
            QTimer::singleShot(20000, editorWindow, [editorWindow] { editorWindow->done(QDialog::Rejected); });
            inEditor(*editorWindow);
        });
        window->cmdEdit->click();
        EXPECT_TRUE(reached);
    }

    static void typeSyllables(editor::EditorWindow& editorWindow) {
        QTest::keyClicks(editorWindow.txtSongname, QStringLiteral("Sun"));
        QTest::keyClicks(editorWindow.txtSyll, QStringLiteral("Hel"));
        QTest::keyClick(editorWindow.txtSyll, Qt::Key_Minus);
        QTest::keyClicks(editorWindow.txtSyll, QStringLiteral("lo"));
        QTest::keyClick(editorWindow.txtSyll, Qt::Key_Space);
        QTest::keyClicks(editorWindow.txtSyll, QStringLiteral("world"));
        QTest::keyClick(editorWindow.txtSyll, Qt::Key_Return);
    }
};

TEST_F(EditFromPlayer, ANewSongSavedInTheEditorShowsInThePlayerWithoutPlay) {
    setFileBox(path("song.mp3"));
    ASSERT_EQ(window->lblSongname->text(), "File not found!");
    ASSERT_TRUE(lyricsShown().empty());

    editWith([](editor::EditorWindow& editorWindow) {
        typeSyllables(editorWindow);
        editorWindow.cmdSave->click();
    });

    ASSERT_TRUE(QFile::exists(path("song.sbt")));
    EXPECT_EQ(window->lblSongname->text(), "Sun");
    EXPECT_EQ(window->windowTitle(), "Syllabeat - Sun");
    EXPECT_EQ(lyricsShown(), "Hello world\r\n");
    EXPECT_EQ(window->fullScreen().lblFullLyrics->lyricsText(), "Hello world\r\n");
    EXPECT_EQ(countCalls("play"), 0);
    EXPECT_EQ(window->cmdStart->text(), "&Play");
}

TEST_F(EditFromPlayer, TheSongTheEditorLeavesPlayingIsHighlightedInThePlayer) {
    setFileBox(path("song.mp3"));
    editWith([this](editor::EditorWindow& editorWindow) {
        typeSyllables(editorWindow);
        boxes.queue(ui::MessageAnswer::Ok);  // the start question
        editorWindow.cmdStart->click();
        for (const double seconds : {1.0, 2.0, 3.0}) {
            player.setClock(seconds);
            editorWindow.cmdNext->click();
        }
        editorWindow.cmdSave->click();
    });

    ASSERT_TRUE(QFile::exists(path("song.sbt")));
    ASSERT_EQ(player.playState(), media::kPlaying);
    EXPECT_EQ(window->cmdStart->text(), "&Pause");
    // The song goes on past the second syllable's time: the player's box follows it there.
    player.setClock(2.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->lblLyrics->textCursor().selectedText() == "lo "; }, 5000))
        << window->lblLyrics->textCursor().selectedText().toStdString();
}

TEST_F(EditFromPlayer, ClosingTheEditorWithoutSavingLeavesThePlayerAsItWas) {
    setFileBox(path("song.mp3"));
    boxes.queue(ui::MessageAnswer::Yes);  // let the typed syllables go
    editWith([](editor::EditorWindow& editorWindow) {
        typeSyllables(editorWindow);
        editorWindow.cmdCancel->click();
    });
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_FALSE(QFile::exists(path("song.sbt")));
    EXPECT_EQ(window->lblSongname->text(), "File not found!");
    EXPECT_TRUE(lyricsShown().empty());
}

TEST_F(EditFromPlayer, AnLrcSongOpensTheEditorWithItsSyllablesAndSavesALyricsFileBesideTheAudio) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(SYLLABEAT_FIXTURES "/interchange/lrc_line_without_word_tags.lrc"),
                            path("song.lrc")));
    setFileBox(path("song.lrc"));
    ASSERT_EQ(window->lblSongname->text(), "Sun");
    const std::string shown = lyricsShown();
    QStringList listed;
    QString editorFile;
    editWith([&](editor::EditorWindow& editorWindow) {
        editorFile = editorWindow.txtFile->text();
        for (int row = 0; row < editorWindow.lstSylls->count(); ++row)
            listed << editorWindow.lstSylls->item(row)->text();
        ASSERT_FALSE(QFile::exists(path("song.sbt")));  // opening the editor writes nothing
        editorWindow.cmdSave->click();
    });
    EXPECT_EQ(editorFile, path("song.mp3"));
    ASSERT_GE(listed.size(), 3);
    EXPECT_TRUE(listed[0].contains(QStringLiteral("Hel"))) << listed.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(listed[1].contains(QStringLiteral("lo"))) << listed.join(QLatin1Char('|')).toStdString();
    // Save & Exit made the lyrics file beside the audio; the player now shows it, the same song.
    ASSERT_TRUE(QFile::exists(path("song.sbt")));
    EXPECT_EQ(window->txtFile->text(), path("song.mp3"));
    EXPECT_EQ(window->lblSongname->text(), "Sun");
    EXPECT_EQ(lyricsShown(), shown);
}

}  // namespace
}  // namespace syllabeat::testing
