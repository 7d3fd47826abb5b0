// The player window's commands: Play/Pause, Stop, Browse, Edit/New, About, Exit and the
// enlarging phrase (the sliders have theirs).

#include "player/about_text.h"
#include "player_window_fixture.h"
#include "ui/twips.h"

namespace syllabeat::testing {
namespace {

// Drives the window through clicks, key presses and file box text, then compares the calls
// recorded by `player`, the captions, the focus and the highlight loop's state. Each test begins
// with a shown window whose file box names an existing song, and those that need playback click
// Play first. The exact call lists hold only because `clearCalls` runs between that preparation
// and the action under test.
class PlayerCommandsTest : public PlayerWindowTest {
protected:
    QString song;
    void SetUp() override {
        PlayerWindowTest::SetUp();
        // Qt reports no focus widget while none of the application's windows is active, so the
        // focus checks depend on this.
        showActive();
        // The song is written before its path enters the file box; a path without a file would
        // show "File not found!" instead.
        song = writeLyrics("demo.sbt");
        setFileBox(song);
    }
    bool lyricsHasFocus() const { return QApplication::focusWidget() == window->lblLyrics; }
    // Takes the focus off the lyrics, so that a later `lyricsHasFocus` can hold only if the
    // command put it back.
    void moveFocusAway() { window->txtFile->setFocus(); }
};

TEST_F(PlayerCommandsTest, PlayPausesAndResumesByThePlayStateWithoutReadingAgain) {
    clickPlay();
    ASSERT_EQ(player.playState(), media::kPlaying);
    // A changed file on disk shows that neither pause nor resume reads it again.
    SongFile changed;
    changed.songname = "Changed";
    writeLyrics("demo.sbt", changed);
    player.clearCalls();

    clickPlay();
    // The whole list is compared: a reload would add a `setFile` entry, as it does after the
    // song's end.
    EXPECT_EQ(player.calls(), (QStringList{"pause"}));
    EXPECT_EQ(window->cmdStart->text(), "&Play");
    clickPlay();
    EXPECT_EQ(player.calls(), (QStringList{"pause", "play"}));
    EXPECT_EQ(window->cmdStart->text(), "&Pause");
    EXPECT_EQ(window->lblSongname->text(), "Sun");
    EXPECT_TRUE(lyricsHasFocus());
}

TEST_F(PlayerCommandsTest, PlayResumesAfterThePlayersOwnControlsPausedWhateverTheCaption) {
    clickPlay();
    // Bypasses the button, so the caption still reads Pause while the player is paused. A click
    // that went by the caption would pause a second time.
    player.pause();  // the component's own controls
    ASSERT_EQ(window->cmdStart->text(), "&Pause");
    player.clearCalls();
    clickPlay();
    EXPECT_EQ(player.calls(), (QStringList{"play"}));
    EXPECT_EQ(player.playState(), media::kPlaying);
    EXPECT_EQ(window->cmdStart->text(), "&Pause");
}

TEST_F(PlayerCommandsTest, AtTheSongsEndTheButtonOffersPlayAndPlaysFromTheStart) {
    clickPlay();
    ASSERT_EQ(window->cmdStart->text(), "&Pause");
    // Moves the position off zero, so that the 0.0 expected after Play shows a real return to the
    // start.
    player.setClock(3.0);
    player.setState(media::kStopped);  // the engine at the song's end
    EXPECT_EQ(window->cmdStart->text(), "&Play");
    EXPECT_EQ(window->cmdStart->accessibleName(), "Play");

    player.clearCalls();
    // Any value but 0 would do; it makes the loop's restart visible.
    window->Current = 3;
    clickPlay();
    // Cutting three characters keeps the dot: "demo.sbt" becomes "demo." and then "demo.MP3".
    EXPECT_EQ(player.calls(), (QStringList{"setFile " + song.left(song.size() - 3) + "MP3", "play"}));
    EXPECT_EQ(player.position(), 0.0);
    EXPECT_EQ(window->Current, 0);
    EXPECT_EQ(window->cmdStart->text(), "&Pause");
}

TEST_F(PlayerCommandsTest, StopRewindsAndOffersPlay) {
    clickPlay();
    player.clearCalls();
    moveFocusAway();
    window->cmdStop->click();
    EXPECT_EQ(player.calls(), (QStringList{"stop", "setPosition 0"}));
    EXPECT_EQ(window->cmdStart->text(), "&Play");
    EXPECT_TRUE(lyricsHasFocus());
    // Play after Stop is a new full load: the loop starts again from the first syllable.
    window->Current = 7;
    clickPlay();
    // Counts from the `clearCalls` above, so the first Play's own load is left out.
    EXPECT_EQ(countCalls("setFile"), 1);
    EXPECT_EQ(window->Current, 0);
    EXPECT_TRUE(window->highlight().running());
}

TEST_F(PlayerCommandsTest, BrowseAcceptedLoadsTheChosenFileAndRewinds) {
    const QString other = writeLyrics("other.sbt", SongFile{.songname = "Moon"});
    clickPlay();
    // Set to nonzero so that the reset to 0 on acceptance shows; the cancelled case expects the
    // same -1 to survive.
    window->StopIt = -1;
    // The answer must be queued before the click, which asks for it at once.
    dialogs.queue(other);
    player.clearCalls();
    window->cmdBrowse->click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const ui::OpenFileRequest& request = dialogs.asked().front();
    EXPECT_EQ(request.title, "Select SBT file...");
    EXPECT_EQ(
        request.filter,
        "Songs (*.SBT *.CDG *.ZIP *.LRC *.TXT *.KAR *.MID *.JSON)|*.SBT;*.CDG;*.ZIP;*.LRC;*.TXT;*.KAR;*.MID;*.JSON");
    EXPECT_EQ(request.defaultExtension, "sbt");
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(window->txtFile->text(), other);
    EXPECT_EQ(window->lblSongname->text(), "Moon");
    // The file box's change (stop, rewind), then Browse's own.
    EXPECT_EQ(player.calls(), (QStringList{"stop", "setPosition 0", "stop", "setPosition 0"}));
    EXPECT_EQ(window->StopIt, 0);
    EXPECT_EQ(window->cmdStart->text(), "&Play");
    EXPECT_TRUE(lyricsHasFocus());
}

TEST_F(PlayerCommandsTest, BrowseCancelledChangesNothingButTheFocus) {
    clickPlay();
    window->StopIt = -1;
    player.clearCalls();
    moveFocusAway();
    // No answer was queued, and the dialog then counts as cancelled.
    window->cmdBrowse->click();
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(player.calls().isEmpty());
    EXPECT_EQ(window->txtFile->text(), song);
    EXPECT_EQ(window->StopIt, -1);
    EXPECT_EQ(window->cmdStart->text(), "&Pause");
    EXPECT_TRUE(lyricsHasFocus());
}

TEST_F(PlayerCommandsTest, EditNewStopsThenOpensTheEditorThenFocusesTheLyrics) {
    clickPlay();
    QStringList order;
    // Notes the player's calls at the moment the editor opens, so a stop that came later would be
    // missing from the text. It also takes the focus, which proves that the lyrics get it back
    // after the opener returns.
    window->setEditorOpener([&] {
        order << QStringLiteral("editor after ") + player.calls().join(',');
        window->txtFile->setFocus();
        return false;
    });
    player.clearCalls();
    window->cmdEdit->click();
    EXPECT_EQ(order, (QStringList{"editor after stop,setPosition 0"}));
    EXPECT_EQ(window->cmdStart->text(), "&Play");
    EXPECT_TRUE(lyricsHasFocus());
}

TEST_F(PlayerCommandsTest, AboutShowsTheProgramVersionAndLicence) {
    window->cmdInfo->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    const ui::MessageRequest& about = boxes.asked().front();
    EXPECT_EQ(about.title, "About Syllabeat");
    EXPECT_EQ(about.icon, ui::MessageIcon::Information);
    EXPECT_EQ(about.buttons, ui::MessageButtons::Ok);
    // The line break right after the version makes the match cover the whole first line, so a
    // longer version would fail.
    EXPECT_TRUE(about.text.startsWith("Syllabeat " SYLLABEAT_TEST_VERSION "\r\n")) << about.text.toStdString();
    EXPECT_TRUE(about.text.contains(QString::fromUtf8("Copyright © 2026 the Syllabeat developers")));
    EXPECT_TRUE(about.text.contains("GPL-3.0-or-later"));
    EXPECT_TRUE(lyricsHasFocus());
}

TEST_F(PlayerCommandsTest, ExitEscapeAndClosingEndTheProgramAtOnce) {
    clickPlay();
    window->cmdExit->click();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(player.playState(), media::kStopped);
    EXPECT_FALSE(window->highlight().running());
}

TEST_F(PlayerCommandsTest, EscapeInThePlayerWindowPressesExit) {
    // The key goes to the lyrics, not to the Exit button, so the window itself has to pass it on.
    QTest::keyClick(window->lblLyrics, Qt::Key_Escape);
    EXPECT_EQ(exits, 1);
}

TEST_F(PlayerCommandsTest, EscapeInTheFileBoxPressesExit) {
    window->txtFile->setFocus();
    // Repeated here because a focused edit box receives the key first.
    QTest::keyClick(window->txtFile, Qt::Key_Escape);
    EXPECT_EQ(exits, 1);
}

TEST_F(PlayerCommandsTest, ClosingTheWindowEndsTheProgram) {
    window->close();
    EXPECT_EQ(exits, 1);
}

TEST_F(PlayerCommandsTest, TheExactPhraseEnlargesTheWindowOnce) {
    const int normalHeight = window->height();
    window->txtFile->setText(QString::fromUtf8("wirhörenjetztaufzuSingen"));  // one letter's case differs
    EXPECT_EQ(window->height(), normalHeight);
    // The visible region leaves out whatever the parent's edges cut off, and an empty region
    // yields an invalid rectangle.
    EXPECT_FALSE(window->LEGAL->visibleRegion().boundingRect().isValid());

    window->txtFile->setText(QString::fromUtf8("wirhörenjetztaufzusingen"));
    // `height()` leaves out the title bar and borders, while the 8070 twips include them; at 15
    // twips a pixel that is 538 pixels.
    const int frameExtra = window->frameGeometry().height() - window->geometry().height();
    EXPECT_EQ(window->height() + frameExtra, ui::twipsToPixels(8070));
    EXPECT_TRUE(window->LEGAL->visibleRegion().boundingRect().isValid());
    // The phrase is still looked up as a file name as well.
    EXPECT_EQ(window->lblSongname->text(), "File not found!");
    EXPECT_EQ(QApplication::focusWidget(), window->txtFile);

    window->txtFile->setText(song);  // nothing shrinks it again
    EXPECT_EQ(window->height() + frameExtra, ui::twipsToPixels(8070));
    EXPECT_EQ(window->width(), ui::twipsToPixels(6390));
}

}  // namespace
}  // namespace syllabeat::testing
