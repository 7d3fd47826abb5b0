// The component's own controls against a media player whose clock the test sets.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <limits>

#include "event_count.h"
#include "fake_media_player.h"
#include "ui/clock_text.h"
#include "ui/transport_widget.h"

namespace syllabeat::ui {
namespace {

using media::kPaused;
using media::kPlaying;
using media::MediaPlayer;
using syllabeat::testing::FakeMediaPlayer;

struct ClockCase {
    double seconds;
    const char* text;
};

TEST(ClockText, ShowsMinutesAndTwoDigitSeconds) {
    const ClockCase cases[] = {
        {0.0, "0:00"},     {0.999, "0:00"}, {59.99, "0:59"},
        {60.0, "1:00"},    {65.4, "1:05"},  {3599.0, "59:59"},
        {3600.0, "60:00"}, {-3.0, "0:00"},  {std::numeric_limits<double>::quiet_NaN(), "0:00"},
    };
    for (const ClockCase& c : cases) EXPECT_EQ(clockText(c.seconds).toStdString(), c.text) << c.seconds;
}

class Transport : public ::testing::Test {
protected:
    void SetUp() override {
        player.setDuration(200.0);
        widget.resize(421, 45);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        slider = widget.findChild<QSlider*>(QStringLiteral("sliPosition"));
        elapsed = widget.findChild<QLabel*>(QStringLiteral("lblElapsed"));
        total = widget.findChild<QLabel*>(QStringLiteral("lblTotal"));
        line = widget.findChild<QLabel*>(QStringLiteral("lblMessage"));
        timer = widget.findChild<QTimer*>(QStringLiteral("refreshTimer"));
        ASSERT_TRUE(slider && elapsed && total && line && timer);
    }
    // Where on the slider a value lies, in its own coordinates.
    QPoint pointFor(double fraction) const {
        QStyleOptionSlider option;
        option.initFrom(slider);
        const QRect groove =
            slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
        return {groove.x() + static_cast<int>(std::lround(fraction * groove.width())), slider->height() / 2};
    }
    FakeMediaPlayer player;
    TransportWidget widget{player};
    QSlider* slider = nullptr;
    QLabel* elapsed = nullptr;
    QLabel* total = nullptr;
    QLabel* line = nullptr;
    QTimer* timer = nullptr;
};

TEST_F(Transport, FollowsPlaybackOnlyWhilePlaying) {
    EXPECT_FALSE(timer->isActive());
    player.setState(kPlaying);
    EXPECT_TRUE(timer->isActive());
    EXPECT_GE(timer->interval(), 100);
    EXPECT_LE(timer->interval(), 250);
    player.setClock(65.4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return elapsed->text() == QStringLiteral("1:05"); }, 1000));
    EXPECT_EQ(total->text(), QStringLiteral("3:20"));
    EXPECT_EQ(slider->value(), 65400);
    player.setState(kPaused);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(Transport, ShowsTheRewindThatFollowsAStop) {
    player.setState(kPlaying);
    player.setClock(42.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return elapsed->text() == QStringLiteral("0:42"); }, 1000));
    // The program's Stop: stop, then write 0.0, which raises nothing.
    player.stop();
    player.setPosition(0.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return elapsed->text() == QStringLiteral("0:00"); }, 1000));
}

TEST_F(Transport, TheSliderIsDrawnAgainOnlyWhenItsHandleMoves) {
    // 200 s over a groove of a few hundred pixels: a step of 0.2 s moves the handle by a
    // fraction of a pixel, while its value, which a screen reader reads, follows every step.
    testing::EventCount count(QEvent::Paint);
    slider->installEventFilter(&count);
    player.setState(kPlaying);
    const auto followTo = [&](double seconds) {
        player.setClock(seconds);
        const int expected = static_cast<int>(std::lround(seconds * 1000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return slider->value() == expected; }, 1000)) << seconds;
        QCoreApplication::processEvents();
    };
    followTo(100.0);
    const int after100 = count.count;
    ASSERT_GT(after100, 0);  // the first move is drawn
    followTo(100.2);
    EXPECT_EQ(count.count, after100);
    followTo(150.0);  // far enough for the handle to move
    EXPECT_GT(count.count, after100);
    player.setState(media::kStopped);
    // A drag draws every move, as the user's hand expects.
    const int beforeDrag = count.count;
    slider->setSliderDown(true);
    slider->setValue(150100);
    QCoreApplication::processEvents();
    EXPECT_GT(count.count, beforeDrag);
    slider->setSliderDown(false);
}

TEST_F(Transport, AClickInTheGrooveSeeksThereOnce) {
    player.setState(kPlaying);
    QTest::qWait(10);
    QSignalSpy requests(&widget, &TransportWidget::seekRequested);
    QSignalSpy jumps(&player, &MediaPlayer::positionChange);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, pointFor(0.75));
    ASSERT_EQ(requests.count(), 1);
    ASSERT_EQ(jumps.count(), 1);
    EXPECT_NEAR(requests.at(0).at(0).toDouble(), 150.0, 6.0);
    EXPECT_NEAR(player.position(), requests.at(0).at(0).toDouble(), 1e-9);
}

TEST_F(Transport, ADragSeeksOnceOnRelease) {
    player.setClock(20.0);
    player.setState(kPlaying);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->value() == 20000; }, 1000));
    QSignalSpy jumps(&player, &MediaPlayer::positionChange);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, pointFor(0.1));
    QTest::mouseMove(slider, pointFor(0.3));
    QTest::mouseMove(slider, pointFor(0.5));
    EXPECT_EQ(jumps.count(), 0) << "seeked before the release";
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, pointFor(0.5));
    ASSERT_EQ(jumps.count(), 1);
    EXPECT_NEAR(jumps.at(0).at(1).toDouble(), 100.0, 6.0);
}

TEST_F(Transport, KeysMoveByASecondAndSeekOnce) {
    player.setClock(30.0);
    player.setState(kPlaying);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->value() == 30000; }, 1000));
    QSignalSpy jumps(&player, &MediaPlayer::positionChange);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    ASSERT_EQ(jumps.count(), 1);
    EXPECT_NEAR(jumps.at(0).at(1).toDouble(), 31.0, 1e-9);
    QTest::keyClick(slider, Qt::Key_PageDown);  // a page is ten seconds, towards the start
    ASSERT_EQ(jumps.count(), 2);
    EXPECT_NEAR(jumps.at(1).at(1).toDouble(), 21.0, 1e-9);
}

TEST_F(Transport, NothingSetNothingToSeek) {
    player.setDuration(0.0);
    player.setState(kPlaying);
    QTest::qWait(10);
    QSignalSpy jumps(&player, &MediaPlayer::positionChange);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, pointFor(0.5));
    EXPECT_EQ(jumps.count(), 0);
}

TEST_F(Transport, TheMessageLineShowsWhatTheEngineSays) {
    const QString text =
        QStringLiteral("cannot open /songs/a very long folder name/and a long file name.mp3: no such file");
    emit player.message(text);
    EXPECT_EQ(widget.messageText(), text);
    EXPECT_EQ(line->toolTip(), text);
    EXPECT_FALSE(line->text().isEmpty());
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
    // A length found while playing leaves it; a file that opens clears the old complaint.
    emit player.durationChanged(12.0);
    EXPECT_EQ(widget.messageText(), text);
    emit player.fileChanged(QStringLiteral("/songs/b.mp3"));
    EXPECT_TRUE(widget.messageText().isEmpty());
}

TEST_F(Transport, ANoteStandsInFrontOfTheMessageUntilItIsTakenBack) {
    const QString said = QStringLiteral("No sound device: playing silently");
    emit player.message(said);
    widget.showNote(QStringLiteral("Key +2"));
    EXPECT_EQ(widget.lineText(), QStringLiteral("Key +2"));
    EXPECT_EQ(line->text(), QStringLiteral("Key +2"));
    emit player.message(QStringLiteral("Sound device lost: playing silently"));  // said while the note shows
    EXPECT_EQ(line->text(), QStringLiteral("Key +2"));
    widget.showNote(QString());
    EXPECT_EQ(widget.lineText(), QStringLiteral("Sound device lost: playing silently"));
    EXPECT_EQ(widget.messageText(), widget.lineText());
    emit player.message(QString());
    EXPECT_FALSE(line->isVisible()) << "an empty line still takes room";
    widget.showNote(QStringLiteral("Offset -250 ms"));
    EXPECT_TRUE(line->isVisible());
}

TEST_F(Transport, FitsItsAreaAndNamesItsParts) {
    EXPECT_LE(widget.minimumSizeHint().height(), 45);
    EXPECT_LE(widget.minimumSizeHint().width(), 421);
    for (QWidget* part : {static_cast<QWidget*>(slider), static_cast<QWidget*>(elapsed), static_cast<QWidget*>(total),
                          static_cast<QWidget*>(line)}) {
        EXPECT_TRUE(widget.rect().contains(part->geometry())) << part->objectName().toStdString();
        EXPECT_FALSE(part->accessibleName().isEmpty()) << part->objectName().toStdString();
    }
}

}  // namespace
}  // namespace syllabeat::ui
