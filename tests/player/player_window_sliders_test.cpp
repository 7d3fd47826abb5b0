// The player window's three sliders: what each applies, the offset → speed → key round that
// Ctrl+right click makes, the resets, the value they say while worked, and the keys a click
// hands them.
#include <QMouseEvent>
#include <QWindow>

#include "player_window_fixture.h"

namespace syllabeat::testing {
namespace {

class PlayerSlidersTest : public PlayerWindowTest {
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
    // The one slider shown; the others keep their values out of sight.
    void showOnly(ui::PlayerSlider* slider) {
        for (ui::PlayerSlider* each : {window->sliCorrect, window->sliSpeed, window->sliKey})
            each->setVisible(each == slider);
    }
};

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
    window->sliSpeed->setValue(15);
    const auto theOffset = window->TheOffset;
    const double correct = window->Correct;
    player.clearCalls();
    window->sliKey->setValue(-3);
    EXPECT_EQ(player.key(), -3);
    EXPECT_EQ(player.calls(), QStringList{QStringLiteral("setKey -3")});
    EXPECT_DOUBLE_EQ(player.rate(), 1.5);
    EXPECT_EQ(window->TheOffset, theOffset);
    EXPECT_EQ(window->Correct, correct);
}

TEST_F(PlayerSlidersTest, CtrlRightClickGoesRoundTheThreeAndRightClickResetsTheShownOne) {
    enum class Shown { Offset, Speed, Key };
    struct Case {
        const char* name;
        Shown from;
        Qt::KeyboardModifiers modifiers;
        Shown shownAfter;
        int offsetAfter, speedAfter, keyAfter;  // the sliders' values after the press
    };
    // Before each press: offset 700, speed 15, key +4.
    const Case cases[] = {
        {"ctrl right: offset to speed", Shown::Offset, Qt::ControlModifier, Shown::Speed, 700, 15, 4},
        {"ctrl right: speed to key", Shown::Speed, Qt::ControlModifier, Shown::Key, 700, 15, 4},
        {"ctrl right: key to offset", Shown::Key, Qt::ControlModifier, Shown::Offset, 700, 15, 4},
        {"right resets the offset", Shown::Offset, Qt::NoModifier, Shown::Offset, 0, 15, 4},
        {"right resets the speed", Shown::Speed, Qt::NoModifier, Shown::Speed, 700, 10, 4},
        {"right resets the key", Shown::Key, Qt::NoModifier, Shown::Key, 700, 15, 0},
        {"shift right does nothing", Shown::Key, Qt::ShiftModifier, Shown::Key, 700, 15, 4},
        {"alt right does nothing", Shown::Speed, Qt::AltModifier, Shown::Speed, 700, 15, 4},
        {"ctrl shift right does nothing", Shown::Offset, Qt::ControlModifier | Qt::ShiftModifier, Shown::Offset, 700,
         15, 4},
    };
    ui::PlayerSlider* const sliders[] = {window->sliCorrect, window->sliSpeed, window->sliKey};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->sliCorrect->setValue(700);
        window->sliSpeed->setValue(15);
        window->sliKey->setValue(4);
        ui::PlayerSlider* from = sliders[static_cast<int>(c.from)];
        showOnly(from);
        moveFocusAway();
        press(from, Qt::RightButton, c.modifiers);
        ui::PlayerSlider* shown = sliders[static_cast<int>(c.shownAfter)];
        for (ui::PlayerSlider* slider : sliders)
            EXPECT_EQ(slider->isVisible(), slider == shown) << slider->objectName().toStdString();
        EXPECT_EQ(window->sliCorrect->value(), c.offsetAfter);
        EXPECT_EQ(window->sliSpeed->value(), c.speedAfter);
        EXPECT_EQ(window->sliKey->value(), c.keyAfter);
        // What is in force follows the values.
        EXPECT_EQ(window->Correct, c.offsetAfter);
        EXPECT_DOUBLE_EQ(player.rate(), c.speedAfter / 10.0);
        EXPECT_EQ(player.key(), c.keyAfter);
        EXPECT_EQ(QApplication::focusWidget(), shown) << "the click did not hand the shown slider the keys";
    }
}

TEST_F(PlayerSlidersTest, RightClickAppliesTheDefaultEvenWhenTheValueIsAlreadyThere) {
    ASSERT_EQ(window->sliCorrect->value(), 0);
    ASSERT_EQ(window->Correct, 100);  // the start value is not the slider's
    press(window->sliCorrect, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(window->Correct, 0);
    showOnly(window->sliKey);
    player.clearCalls();
    press(window->sliKey, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(player.calls(), QStringList{QStringLiteral("setKey 0")});
}

TEST_F(PlayerSlidersTest, ASpeedSetOnTheSwappedSliderStaysInForce) {
    press(window->sliCorrect, Qt::RightButton, Qt::ControlModifier);
    ASSERT_TRUE(window->sliSpeed->isVisible());
    window->sliSpeed->setValue(15);
    press(window->sliSpeed, Qt::RightButton, Qt::ControlModifier);
    press(window->sliKey, Qt::RightButton, Qt::ControlModifier);
    EXPECT_TRUE(window->sliCorrect->isVisible());
    EXPECT_EQ(window->sliSpeed->value(), 15);
    EXPECT_EQ(window->TheOffset, 667);
    EXPECT_DOUBLE_EQ(player.rate(), 1.5);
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
    };
    emit player.message(QStringLiteral("No sound device: playing silently"));
    for (const Case& c : cases) {
        const QString said = QString::fromUtf8(c.said);
        SCOPED_TRACE(c.said);
        showOnly(c.slider);
        moveFocusAway();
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
    const Case cases[] = {
        {window->sliKey, Qt::Key_Right, 0, 1, "Key +1"},
        {window->sliKey, Qt::Key_Left, -4, -5, "Key -5"},
        {window->sliSpeed, Qt::Key_Right, 15, 16, "Speed 1.6\u00d7"},
        {window->sliCorrect, Qt::Key_Left, 250, 245, "Offset +245 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        showOnly(c.slider);
        c.slider->setValue(c.start);
        moveFocusAway();
        // On the handle: the click takes the keys without moving the value.
        QTest::mouseClick(c.slider, Qt::LeftButton, Qt::NoModifier,
                          QPoint(c.slider->width() / 2, c.slider->height() / 2));
        c.slider->setValue(c.start);
        ASSERT_EQ(QApplication::focusWidget(), c.slider);
        // Through the window, as the keyboard sends it: the key goes where the focus is.
        QTest::keyClick(window->windowHandle(), c.key);
        EXPECT_EQ(c.slider->value(), c.after);
        EXPECT_EQ(QApplication::focusWidget(), c.slider) << "the applied value took the keys away";
        EXPECT_EQ(window->wmpPlayer->lineText(), QString::fromUtf8(c.said));
        QTest::keyClick(window->windowHandle(), c.key);
        EXPECT_NE(c.slider->value(), c.after) << "a second key did not move it on";
    }
    EXPECT_EQ(player.key(), -6);
    EXPECT_DOUBLE_EQ(player.rate(), 1.7);
    EXPECT_EQ(window->Correct, 240);
}

TEST_F(PlayerWindowTest, TheStartSettingsTakeTheSlidersBeforeTheFileBoxLoads) {
    const QString song = writeLyrics("demo.sbt");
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
    window->takeCommandLine(QString(), {});
    EXPECT_EQ(window->sliKey->value(), 2);
    EXPECT_TRUE(player.calls().isEmpty());
}

}  // namespace
}  // namespace syllabeat::testing
