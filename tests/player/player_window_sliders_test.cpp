// The player window's four sliders: what each applies, the offset → speed → key → vocals round
// that Ctrl+right click makes, the resets, the value they say while worked, the keys a click
// hands them, and the vocals setting remembered between runs.
#include <QMouseEvent>
#include <QWindow>

#include "player/vocals_setting.h"
#include "player_window_fixture.h"
#include "ui/user_settings.h"

namespace syllabeat::testing {
namespace {

// Works the sliders of a player window on top of a fake player, then compares the window's fields
// with the calls and state the fake recorded. The fixture shows and activates the window and fills
// the file box first, since focus and key checks need an active window. Mouse events go straight
// to a slider, while keys go to the window, so focus decides who receives them. Tests often move
// focus away or spoil a field beforehand, so that a passing check proves the slider did the work.
// The stored vocals value outlives a window, which the later tests use.
class PlayerSlidersTest : public PlayerWindowTest {
protected:
    // The path writeLyrics returned, kept because the command line test has to name the same song
    // again.
    QString song;
    void SetUp() override {
        PlayerWindowTest::SetUp();
        showActive();
        song = writeLyrics("demo.sbt");
        setFileBox(song);
    }
    // Applying a value from an unfocused slider is expected to hand the keys to the lyrics; this
    // is how the tests see it.
    bool lyricsHasFocus() const { return QApplication::focusWidget() == window->lblLyrics; }
    // Gives the focus to a neutral widget, so that a later focus check cannot pass on what an
    // earlier step left behind.
    void moveFocusAway() { window->txtFile->setFocus(); }
    // The one slider shown; the others keep their values out of sight.
    void showOnly(ui::PlayerSlider* slider) {
        // The list has to name each slider of the round: they share one rectangle, and one left
        // out would stay visible beside the chosen one.
        for (ui::PlayerSlider* each :
             {window->sliCorrect, window->sliSpeed, window->sliKey, window->sliVocals, window->sliGuide})
            each->setVisible(each == slider);
    }
};

// Sends a press with modifiers, which QTest's helpers cannot combine with a right button.
void press(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    // The held buttons of a press include the button just pressed, while the release below carries
    // none, as Qt reports them. sendEvent delivers at once, so the window has already reacted when
    // this function returns.
    QMouseEvent event(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, modifiers);
    QApplication::sendEvent(w, &event);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, modifiers);
    QApplication::sendEvent(w, &release);
}

// Points at a third of the width on purpose. On the offset slider that is roughly -667, so a test
// that sees -300 applied knows the slider's own value counted and not the pointer's place.
void move(QWidget* w, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(w->width() / 3.0, w->height() / 2.0);
    // A move event has no causing button, hence NoButton; the buttons held during it travel in the
    // next argument.
    QMouseEvent event(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(w, &event);
}

// Ends the hover that move() began. Without it the slider would still count as worked and keep its
// value on the message line.
void leave(QWidget* w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

TEST_F(PlayerSlidersTest, OffsetSliderAppliesItsValueOnChangesAndMouseMoves) {
    window->sliCorrect->setValue(-300);
    EXPECT_EQ(window->Correct, -300);
    EXPECT_TRUE(lyricsHasFocus());
    // Every mouse movement over it applies the value, with or without a button held.
    for (const Qt::MouseButtons buttons : {Qt::MouseButtons(Qt::NoButton), Qt::MouseButtons(Qt::RightButton)}) {
        // A value the slider does not hold: no valueChanged follows from the move, so only
        // applying on the movement itself can bring -300 back.
        window->Correct = 55;
        moveFocusAway();
        move(window->sliCorrect, buttons);
        EXPECT_EQ(window->Correct, -300);
        EXPECT_TRUE(lyricsHasFocus());
    }
    // The window starts with the offset slider, so the speed slider has to be shown before it is
    // worked.
    window->sliSpeed->show();
    // The scale is 10000 divided by the slider's value and rounded: 10000 / 12 = 833.3, so 833.
    // The 1 written next is spoiled on purpose and must be replaced.
    window->sliSpeed->setValue(12);
    window->TheOffset = 1;
    move(window->sliSpeed, Qt::NoButton);
    EXPECT_EQ(window->TheOffset, 833);
}

// The slider counts tenths of normal speed, so the rate is value / 10 and TheOffset is 10000 /
// value: 20 gives 2.0 and 500, 10 gives 1.0 and 1000. The lowest value, 1, gives the largest
// scale, 10000, which still fits the field's 16 bits.
TEST_F(PlayerSlidersTest, SpeedSliderSetsTheScaleThenTheRate) {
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

TEST_F(PlayerSlidersTest, KeySliderSetsTheKeyAndLeavesSpeedAndOffsetAlone) {
    // A speed other than the default, so that a key change which put the speed back to normal
    // would show up in the checks below.
    window->sliSpeed->setValue(15);
    const auto theOffset = window->TheOffset;
    const double correct = window->Correct;
    // Drops the calls made so far. The whole list is compared afterwards, so an extra setRate
    // beside setKey would fail the test as well.
    player.clearCalls();
    window->sliKey->setValue(-3);
    EXPECT_EQ(player.key(), -3);
    EXPECT_EQ(player.calls(), QStringList{QStringLiteral("setKey -3")});
    EXPECT_DOUBLE_EQ(player.rate(), 1.5);
    EXPECT_EQ(window->TheOffset, theOffset);
    EXPECT_EQ(window->Correct, correct);
}

TEST_F(PlayerSlidersTest, CtrlRightClickGoesRoundTheFiveAndRightClickResetsTheShownOne) {
    // The order must match the sliders array below, because a Shown value is cast to int and used
    // as its index.
    enum class Shown { Offset, Speed, Key, Vocals, Guide };
    struct Case {
        const char* name;
        Shown from;
        Qt::KeyboardModifiers modifiers;
        Shown shownAfter;
        // In the order offset, speed, key, vocals. The guide slider has no column, as its value is
        // not checked here.
        int offsetAfter, speedAfter, keyAfter, vocalsAfter;  // the sliders' values after the press
    };
    // Before each press: offset 700, speed 15, key +4, vocals 40.
    const Case cases[] = {
        {"ctrl right: offset to speed", Shown::Offset, Qt::ControlModifier, Shown::Speed, 700, 15, 4, 40},
        {"ctrl right: speed to key", Shown::Speed, Qt::ControlModifier, Shown::Key, 700, 15, 4, 40},
        {"ctrl right: key to vocals", Shown::Key, Qt::ControlModifier, Shown::Vocals, 700, 15, 4, 40},
        {"ctrl right: vocals to guide", Shown::Vocals, Qt::ControlModifier, Shown::Guide, 700, 15, 4, 40},
        // The song has no guide: its slider is disabled, and the round goes on from it.
        {"ctrl right: guide to offset", Shown::Guide, Qt::ControlModifier, Shown::Offset, 700, 15, 4, 40},
        {"right resets the offset", Shown::Offset, Qt::NoModifier, Shown::Offset, 0, 15, 4, 40},
        {"right resets the speed", Shown::Speed, Qt::NoModifier, Shown::Speed, 700, 10, 4, 40},
        {"right resets the key", Shown::Key, Qt::NoModifier, Shown::Key, 700, 15, 0, 40},
        {"right resets the vocals", Shown::Vocals, Qt::NoModifier, Shown::Vocals, 700, 15, 4, 100},
        {"shift right does nothing", Shown::Key, Qt::ShiftModifier, Shown::Key, 700, 15, 4, 40},
        {"alt right does nothing", Shown::Speed, Qt::AltModifier, Shown::Speed, 700, 15, 4, 40},
        {"ctrl shift right does nothing", Shown::Vocals, Qt::ControlModifier | Qt::ShiftModifier, Shown::Vocals, 700,
         15, 4, 40},
    };
    // Indexed by Shown: 0 is the offset slider and 4 the guide. It is also walked in full to check
    // that one slider alone is visible.
    ui::PlayerSlider* const sliders[] = {window->sliCorrect, window->sliSpeed, window->sliKey, window->sliVocals,
                                         window->sliGuide};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, since a reset in the case before leaves its default behind, such
        // as speed 10. The sliders are set before showOnly and the focus move, because applying a
        // value can itself move the focus.
        window->sliCorrect->setValue(700);
        window->sliSpeed->setValue(15);
        window->sliKey->setValue(4);
        window->sliVocals->setValue(40);
        ui::PlayerSlider* from = sliders[static_cast<int>(c.from)];
        showOnly(from);
        moveFocusAway();
        // Modifiers have to match exactly: none resets and Ctrl alone goes on, while Shift, Alt or
        // Ctrl+Shift change neither value nor visibility. Even those presses still hand the slider
        // the keys, as the focus check at the end of the loop expects.
        press(from, Qt::RightButton, c.modifiers);
        ui::PlayerSlider* shown = sliders[static_cast<int>(c.shownAfter)];
        for (ui::PlayerSlider* slider : sliders)
            EXPECT_EQ(slider->isVisible(), slider == shown) << slider->objectName().toStdString();
        EXPECT_EQ(window->sliCorrect->value(), c.offsetAfter);
        EXPECT_EQ(window->sliSpeed->value(), c.speedAfter);
        EXPECT_EQ(window->sliKey->value(), c.keyAfter);
        EXPECT_EQ(window->sliVocals->value(), c.vocalsAfter);
        // What is in force follows the values.
        EXPECT_EQ(window->Correct, c.offsetAfter);
        // The slider holds tenths: 15 stands for rate 1.5, and a reset to 10 for 1.0.
        EXPECT_DOUBLE_EQ(player.rate(), c.speedAfter / 10.0);
        EXPECT_EQ(player.key(), c.keyAfter);
        EXPECT_EQ(player.vocals(), c.vocalsAfter);
        // A song without a guide has its slider disabled: the keys go to the lyrics instead.
        QWidget* const keys = c.shownAfter == Shown::Guide ? static_cast<QWidget*>(window->lblLyrics) : shown;
        EXPECT_EQ(QApplication::focusWidget(), keys) << "the click did not hand the shown slider the keys";
    }
}

// setValue emits nothing when the value stays the same, so a reset that relied on valueChanged
// alone would leave Correct at 100 here. The reset has to apply the default itself.
TEST_F(PlayerSlidersTest, RightClickAppliesTheDefaultEvenWhenTheValueIsAlreadyThere) {
    ASSERT_EQ(window->sliCorrect->value(), 0);
    ASSERT_EQ(window->Correct, 100);  // the start value is not the slider's
    press(window->sliCorrect, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(window->Correct, 0);
    showOnly(window->sliKey);
    // The key is 0 already, so the recorded "setKey 0" can come from nothing but the press.
    player.clearCalls();
    press(window->sliKey, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(player.calls(), QStringList{QStringLiteral("setKey 0")});
}

TEST_F(PlayerSlidersTest, ASpeedSetOnTheSwappedSliderStaysInForce) {
    // Five Ctrl+right clicks make the full round, and each goes to the slider that the one before
    // has brought into view.
    press(window->sliCorrect, Qt::RightButton, Qt::ControlModifier);
    ASSERT_TRUE(window->sliSpeed->isVisible());
    window->sliSpeed->setValue(15);
    press(window->sliSpeed, Qt::RightButton, Qt::ControlModifier);
    press(window->sliKey, Qt::RightButton, Qt::ControlModifier);
    press(window->sliVocals, Qt::RightButton, Qt::ControlModifier);
    press(window->sliGuide, Qt::RightButton, Qt::ControlModifier);
    EXPECT_TRUE(window->sliCorrect->isVisible());
    // The slider has been hidden for most of the round, yet it keeps its value, and 10000 / 15 =
    // 666.7 keeps TheOffset at 667.
    EXPECT_EQ(window->sliSpeed->value(), 15);
    EXPECT_EQ(window->TheOffset, 667);
    EXPECT_DOUBLE_EQ(player.rate(), 1.5);
    // One more step from offset to speed, as a plain right click resets the slider it lands on.
    press(window->sliCorrect, Qt::RightButton, Qt::ControlModifier);
    press(window->sliSpeed, Qt::RightButton, Qt::NoModifier);  // back to normal speed
    EXPECT_EQ(window->sliSpeed->value(), 10);
    EXPECT_EQ(window->TheOffset, 1000);
}

TEST_F(PlayerSlidersTest, AHoveredOrMovedSliderSaysItsValueInItsTipAndTheMessageLine) {
    struct Case {
        ui::PlayerSlider* slider;
        int value;
        const char* said;
    };
    // Offset and key carry a plus sign above zero and no sign at zero; speed is shown as value /
    // 10 with one decimal, so 10 reads 1.0.
    const Case cases[] = {
        {window->sliCorrect, 250, "Offset +250 ms"},
        {window->sliCorrect, -40, "Offset -40 ms"},
        {window->sliCorrect, 0, "Offset 0 ms"},
        {window->sliSpeed, 15, "Speed 1.5\u00d7"},
        {window->sliSpeed, 1, "Speed 0.1\u00d7"},
        {window->sliSpeed, 22, "Speed 2.2\u00d7"},
        {window->sliSpeed, 10, "Speed 1.0\u00d7"},
        {window->sliKey, 2, "Key +2"},
        {window->sliKey, -3, "Key -3"},
        {window->sliKey, 0, "Key 0"},
        {window->sliVocals, 40, "Vocals 40 %"},
        {window->sliVocals, 0, "Vocals 0 %"},
        {window->sliVocals, 100, "Vocals 100 %"},
    };
    // Puts a standing message on the line. Hovering may cover it for a while, and leaving has to
    // bring this same text back.
    emit player.message(QStringLiteral("No sound device: playing silently"));
    for (const Case& c : cases) {
        const QString said = QString::fromUtf8(c.said);
        SCOPED_TRACE(c.said);
        showOnly(c.slider);
        moveFocusAway();
        // Set before the mouse arrives and with the focus elsewhere: the tip must follow at once,
        // while the message line stays as it was.
        c.slider->setValue(c.value);
        EXPECT_TRUE(c.slider->toolTip().startsWith(said + QLatin1Char('\n'))) << c.slider->toolTip().toStdString();
        EXPECT_EQ(window->wmpPlayer->lineText(), QStringLiteral("No sound device: playing silently"))
            << "a value set while nobody works the slider took the line";
        move(c.slider, Qt::NoButton);  // the mouse comes over it
        EXPECT_EQ(window->wmpPlayer->lineText(), said);
        leave(c.slider);
        EXPECT_EQ(window->wmpPlayer->lineText(), QStringLiteral("No sound device: playing silently"));
    }
    // Moved while hovered: the line follows the value.
    showOnly(window->sliKey);
    // The slider is still hovered when setValue runs, which is the difference from the loop above:
    // now the new value belongs on the line.
    move(window->sliKey, Qt::NoButton);
    window->sliKey->setValue(5);
    EXPECT_EQ(window->wmpPlayer->lineText(), QStringLiteral("Key +5"));
    leave(window->sliKey);
}

TEST_F(PlayerSlidersTest, AClickHandsTheSliderTheArrowKeys) {
    struct Case {
        ui::PlayerSlider* slider;
        Qt::Key key;
        int start, after;
        const char* said;
    };
    // One arrow key moves a slider by its single step: 1 for key and speed, 5 for offset and
    // vocals. So 250 goes to 245 and 100 to 95.
    const Case cases[] = {
        {window->sliKey, Qt::Key_Right, 0, 1, "Key +1"},
        {window->sliKey, Qt::Key_Left, -4, -5, "Key -5"},
        {window->sliSpeed, Qt::Key_Right, 15, 16, "Speed 1.6\u00d7"},
        {window->sliCorrect, Qt::Key_Left, 250, 245, "Offset +245 ms"},
        {window->sliVocals, Qt::Key_Left, 100, 95, "Vocals 95 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        showOnly(c.slider);
        c.slider->setValue(c.start);
        moveFocusAway();
        // On the handle: the click takes the keys without moving the value.
        QTest::mouseClick(c.slider, Qt::LeftButton, Qt::NoModifier,
                          QPoint(c.slider->width() / 2, c.slider->height() / 2));
        // The handle is in the middle only for a value near mid-range. With vocals at 100 the
        // click can land beside it and shift the value, so the start is set again before the keys
        // count.
        c.slider->setValue(c.start);
        ASSERT_EQ(QApplication::focusWidget(), c.slider);
        // Through the window, as the keyboard sends it: the key goes where the focus is.
        QTest::keyClick(window->windowHandle(), c.key);
        EXPECT_EQ(c.slider->value(), c.after);
        // Unlike an unfocused slider, whose applied value sends the focus to the lyrics, a slider
        // that holds the keys has to keep them, or the second key would go astray.
        EXPECT_EQ(QApplication::focusWidget(), c.slider) << "the applied value took the keys away";
        EXPECT_EQ(window->wmpPlayer->lineText(), QString::fromUtf8(c.said));
        QTest::keyClick(window->windowHandle(), c.key);
        EXPECT_NE(c.slider->value(), c.after) << "a second key did not move it on";
    }
    // Where two keys from the last start value of each slider lead: -4 to -6, 15 to 17, 250 to 240
    // and 100 to 90.
    EXPECT_EQ(player.key(), -6);
    EXPECT_DOUBLE_EQ(player.rate(), 1.7);
    EXPECT_EQ(window->Correct, 240);
    EXPECT_EQ(player.vocals(), 90);
}

// The user's way there: Ctrl+right click round to the vocals slider, a click on its handle,
// the arrow keys.
void goToVocalsAndPress(player::PlayerWindow& window, Qt::Key key, int times) {
    // Needs the offset slider in view at the start, since the three steps go from offset over
    // speed and key to vocals. The ASSERT after them ends this helper alone; the calling test runs
    // on.
    for (ui::PlayerSlider* slider : {window.sliCorrect, window.sliSpeed, window.sliKey})
        press(slider, Qt::RightButton, Qt::ControlModifier);
    ASSERT_TRUE(window.sliVocals->isVisible());
    ui::PlayerSlider* vocals = window.sliVocals;
    const int before = vocals->value();
    QTest::mouseClick(vocals, Qt::LeftButton, Qt::NoModifier, QPoint(vocals->width() / 2, vocals->height() / 2));
    vocals->setValue(before);  // the handle sits elsewhere at another value: the click only took the keys
    // Each key goes through the window to the focused slider. Page Down takes 25 off, so three
    // presses bring 100 to 25.
    for (int i = 0; i < times; ++i) QTest::keyClick(window.windowHandle(), key);
}

TEST_F(PlayerSlidersTest, OnAMonoSongTheVocalsSliderSaysItsVoiceCannotBeLowered) {
    // Set before Play, so the song is mono by the time it runs and the slider is moved.
    player.mono = true;
    QTest::mouseClick(window->cmdStart, Qt::LeftButton);
    ASSERT_EQ(player.playState(), media::kPlaying);
    goToVocalsAndPress(*window, Qt::Key_PageDown, 2);
    // The value still moves, from 100 by two pages to 50; what changes is the text, which gives
    // the reason in place of a percentage.
    EXPECT_EQ(window->sliVocals->value(), 50);
    EXPECT_EQ(window->wmpPlayer->lineText(), player::kMonoVocals);
    EXPECT_TRUE(window->sliVocals->toolTip().startsWith(player::kMonoVocals + QLatin1Char('\n')))
        << window->sliVocals->toolTip().toStdString();
    // A song with a side says the value again.
    player.mono = false;
    // The text is worked out again when the value changes, so one more page, 50 to 25, is enough
    // to bring the percentage back.
    QTest::keyClick(window->windowHandle(), Qt::Key_PageDown);
    EXPECT_EQ(window->wmpPlayer->lineText(), QStringLiteral("Vocals 25 %"));
    EXPECT_TRUE(window->sliVocals->toolTip().startsWith(QStringLiteral("Vocals 25 %\n")));
}

TEST_F(PlayerSlidersTest, TheVocalsSettingIsRememberedForTheNextRun) {
    goToVocalsAndPress(*window, Qt::Key_PageDown, 3);
    ASSERT_EQ(window->sliVocals->value(), 25);
    ASSERT_EQ(player.vocals(), 25);
    // The first window is gone before the second is built, as between two runs, so the value can
    // reach the new one only through the stored setting.
    window.reset();
    // A fresh fake that has never been told a vocals value. It is declared before the window that
    // uses it, so it is destroyed after it.
    testing::FakeMediaPlayer next;
    player::PlayerWindow again(next, dialogs, boxes);
    EXPECT_EQ(again.sliVocals->value(), 25);
    EXPECT_EQ(next.vocals(), 25) << "the remembered setting is not in force";
    EXPECT_TRUE(again.sliVocals->toolTip().startsWith(QStringLiteral("Vocals 25 %\n")));
}

TEST_F(PlayerSlidersTest, TheCommandLineSetsTheVocalsForThisRunOnly) {
    goToVocalsAndPress(*window, Qt::Key_PageDown, 1);
    ASSERT_EQ(window->sliVocals->value(), 75);
    // The settings stand in the order key, speed, vocals. An empty optional leaves its slider
    // alone, so this asks for vocals 10 and nothing else.
    window->takeCommandLine(song, {std::nullopt, std::nullopt, 10});
    EXPECT_EQ(window->sliVocals->value(), 10);
    EXPECT_EQ(player.vocals(), 10);
    // Still the 75 set by hand: a value from the command line reaches the slider and the player
    // but is not written to the settings.
    EXPECT_EQ(player::storedVocals(), 75);
}

TEST_F(PlayerSlidersTest, AStoredValueThatIsNoSettingGivesTheWholeVoice) {
    // One value above the range 0 to 100, one below it and one that is no number. A failed
    // conversion to int yields 0, which would be a valid setting and mute the voice, so the
    // failure itself has to be noticed.
    for (const QVariant& stored : {QVariant(150), QVariant(-1), QVariant(QStringLiteral("loud"))}) {
        ui::userSettings().setValue(QStringLiteral("player/vocals"), stored);
        EXPECT_EQ(player::storedVocals(), 100) << stored.toString().toStdString();
    }
}

// Uses the plain fixture, because PlayerSlidersTest has already filled the file box and the order
// of the first load could no longer be seen.
TEST_F(PlayerWindowTest, TheStartSettingsTakeTheSlidersBeforeTheFileBoxLoads) {
    const QString song = writeLyrics("demo.sbt");
    // Key 2 and speed 15, with the vocals left out. The speed brings its scale along: 10000 / 15,
    // rounded to 667.
    window->takeCommandLine(song, {2, 15});
    EXPECT_EQ(window->sliKey->value(), 2);
    EXPECT_EQ(window->sliSpeed->value(), 15);
    EXPECT_EQ(player.key(), 2);
    EXPECT_DOUBLE_EQ(player.rate(), 1.5);
    EXPECT_EQ(window->TheOffset, 667);
    EXPECT_EQ(window->txtFile->text(), song);
    EXPECT_EQ(window->lblSongname->text(), QStringLiteral("Sun"));
    // In force before the file box's load stops and rewinds, so the first play has them.
    EXPECT_EQ(player.calls().mid(0, 3),
              (QStringList{QStringLiteral("setKey 2"), QStringLiteral("setRate 1.5"), QStringLiteral("stop")}));
    // Nothing asked for: the sliders keep what they hold.
    player.clearCalls();
    // An empty name with empty settings must not touch the player at all, not even to repeat the
    // values in force.
    window->takeCommandLine(QString(), {});
    EXPECT_EQ(window->sliKey->value(), 2);
    EXPECT_TRUE(player.calls().isEmpty());
}

}  // namespace
}  // namespace syllabeat::testing
