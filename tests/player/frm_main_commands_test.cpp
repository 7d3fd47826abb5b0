// The player window's commands: Play/Pause, Stop, Browse, Edit/New, About, Exit, the sliders
// and the enlarging phrase.
#include <QMouseEvent>

#include "player/about_text.h"
#include "player_window_fixture.h"
#include "ui/twips.h"

namespace syllabeat::testing {
namespace {

class PlayerCommandsTest : public PlayerWindowTest {
protected:
    QString song;
    void SetUp() override {
        PlayerWindowTest::SetUp();
        showActive();
        song = writeLyrics("demo.sbt");
        setFileBox(song);
    }
    bool lyricsHasFocus() const { return QApplication::focusWidget() == window->lblLyrics; }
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
    player.pause();  // the component's own controls
    ASSERT_EQ(window->cmdStart->text(), "&Pause");
    player.clearCalls();
    clickPlay();
    EXPECT_EQ(player.calls(), (QStringList{"play"}));
    EXPECT_EQ(player.playState(), media::kPlaying);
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
    EXPECT_EQ(countCalls("setFile"), 1);
    EXPECT_EQ(window->Current, 0);
    EXPECT_TRUE(window->highlight().running());
}

TEST_F(PlayerCommandsTest, BrowseAcceptedLoadsTheChosenFileAndRewinds) {
    const QString other = writeLyrics("other.sbt", SongFile{.songname = "Moon"});
    clickPlay();
    window->StopIt = -1;
    dialogs.queue(other);
    player.clearCalls();
    window->cmdBrowse->click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const ui::OpenFileRequest& request = dialogs.asked().front();
    EXPECT_EQ(request.title, "Select SBT file...");
    EXPECT_EQ(request.filter, "Syllabeat files (*.SBT)|*.SBT");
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
    window->setEditorOpener([&] {
        order << QStringLiteral("editor after ") + player.calls().join(',');
        window->txtFile->setFocus();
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
    QTest::keyClick(window->lblLyrics, Qt::Key_Escape);
    EXPECT_EQ(exits, 1);
}

TEST_F(PlayerCommandsTest, EscapeInTheFileBoxPressesExit) {
    window->txtFile->setFocus();
    QTest::keyClick(window->txtFile, Qt::Key_Escape);
    EXPECT_EQ(exits, 1);
}

TEST_F(PlayerCommandsTest, ClosingTheWindowEndsTheProgram) {
    window->close();
    EXPECT_EQ(exits, 1);
}

// Sends a press with modifiers, which QTest's helpers cannot combine with a right button.
void press(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent event(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, modifiers);
    QApplication::sendEvent(w, &event);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, modifiers);
    QApplication::sendEvent(w, &release);
}

void move(QWidget* w, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(w->width() / 3.0, w->height() / 2.0);
    QMouseEvent event(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(w, &event);
}

TEST_F(PlayerCommandsTest, OffsetSliderAppliesItsValueOnChangesAndMouseMoves) {
    window->sliCorrect->setValue(-300);
    EXPECT_EQ(window->Correct, -300);
    EXPECT_TRUE(lyricsHasFocus());
    // Every mouse movement over it applies the value, with or without a button held.
    for (const Qt::MouseButtons buttons : {Qt::MouseButtons(Qt::NoButton), Qt::MouseButtons(Qt::RightButton)}) {
        window->Correct = 55;
        moveFocusAway();
        move(window->sliCorrect, buttons);
        EXPECT_EQ(window->Correct, -300);
        EXPECT_TRUE(lyricsHasFocus());
    }
    window->sliSpeed->show();
    window->sliSpeed->setValue(12);
    window->TheOffset = 1;
    move(window->sliSpeed, Qt::NoButton);
    EXPECT_EQ(window->TheOffset, 833);
}

TEST_F(PlayerCommandsTest, SpeedSliderSetsTheScaleThenTheRate) {
    window->sliSpeed->setValue(20);
    EXPECT_EQ(window->TheOffset, 500);
    EXPECT_EQ(player.rate(), 2.0);
    window->sliSpeed->setValue(1);
    EXPECT_EQ(window->TheOffset, 10000);
    EXPECT_DOUBLE_EQ(player.rate(), 0.1);
    window->sliSpeed->setValue(10);
    EXPECT_EQ(window->TheOffset, 1000);
    EXPECT_EQ(player.rate(), 1.0);
}

TEST_F(PlayerCommandsTest, SliderPressRules) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int correctAfter;      // the offset slider's value after the press
        bool speedShownAfter;  // the press swapped the sliders
    };
    const Case cases[] = {
        {"right resets", Qt::RightButton, Qt::NoModifier, 0, false},
        {"shift right does nothing", Qt::RightButton, Qt::ShiftModifier, 700, false},
        {"alt right does nothing", Qt::RightButton, Qt::AltModifier, 700, false},
        {"ctrl shift right does nothing", Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, 700, false},
        {"ctrl right swaps", Qt::RightButton, Qt::ControlModifier, 700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->sliSpeed->hide();
        window->sliCorrect->show();
        window->sliCorrect->setValue(700);
        moveFocusAway();
        press(window->sliCorrect, c.button, c.modifiers);
        EXPECT_EQ(window->sliCorrect->value(), c.correctAfter);
        EXPECT_EQ(window->Correct, c.correctAfter);
        EXPECT_EQ(window->sliSpeed->isVisible(), c.speedShownAfter);
        EXPECT_EQ(window->sliCorrect->isVisible(), !c.speedShownAfter);
        EXPECT_TRUE(lyricsHasFocus());
    }
}

TEST_F(PlayerCommandsTest, RightClickAppliesTheDefaultEvenWhenTheValueIsAlreadyThere) {
    ASSERT_EQ(window->sliCorrect->value(), 0);
    ASSERT_EQ(window->Correct, 100);  // the start value is not the slider's
    press(window->sliCorrect, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(window->Correct, 0);
}

TEST_F(PlayerCommandsTest, ASpeedSetOnTheSwappedSliderStaysInForce) {
    press(window->sliCorrect, Qt::RightButton, Qt::ControlModifier);
    ASSERT_TRUE(window->sliSpeed->isVisible());
    window->sliSpeed->setValue(15);
    press(window->sliSpeed, Qt::RightButton, Qt::ControlModifier);
    EXPECT_TRUE(window->sliCorrect->isVisible());
    EXPECT_EQ(window->sliSpeed->value(), 15);
    EXPECT_EQ(window->TheOffset, 667);
    EXPECT_DOUBLE_EQ(player.rate(), 1.5);
    press(window->sliCorrect, Qt::RightButton, Qt::ControlModifier);
    press(window->sliSpeed, Qt::RightButton, Qt::NoModifier);  // back to normal speed
    EXPECT_EQ(window->sliSpeed->value(), 10);
    EXPECT_EQ(window->TheOffset, 1000);
}

TEST_F(PlayerCommandsTest, TheExactPhraseEnlargesTheWindowOnce) {
    const int normalHeight = window->height();
    window->txtFile->setText(QString::fromUtf8("wirhörenjetztaufzuSingen"));  // one letter's case differs
    EXPECT_EQ(window->height(), normalHeight);
    EXPECT_FALSE(window->LEGAL->visibleRegion().boundingRect().isValid());

    window->txtFile->setText(QString::fromUtf8("wirhörenjetztaufzusingen"));
    const int frameExtra = window->frameGeometry().height() - window->geometry().height();
    EXPECT_EQ(window->height() + frameExtra, ui::twipsToPixels(8070));
    EXPECT_TRUE(window->LEGAL->visibleRegion().boundingRect().isValid());
    EXPECT_EQ(window->lblSongname->text(), "File not found!");
    EXPECT_EQ(QApplication::focusWidget(), window->txtFile);

    window->txtFile->setText(song);  // nothing shrinks it again
    EXPECT_EQ(window->height() + frameExtra, ui::twipsToPixels(8070));
    EXPECT_EQ(window->width(), ui::twipsToPixels(6390));
}

}  // namespace
}  // namespace syllabeat::testing
