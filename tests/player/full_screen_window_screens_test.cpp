// Full screen with two screens side by side (a laptop and a television): it opens on the
// screen the player's window is on, and covers the player's box only there.
#include <QApplication>
#include <QScreen>
#include <cmath>

#include "player/full_screen_layout.h"
#include "player/full_screen_text_size.h"
#include "player_window_fixture.h"

namespace syllabeat::testing {
namespace {

class TwoScreensTest : public PlayerWindowTest {
protected:
    QScreen* laptop = nullptr;
    QScreen* television = nullptr;

    void SetUp() override {
        PlayerWindowTest::SetUp();
        const QList<QScreen*> screens = QGuiApplication::screens();
        ASSERT_EQ(screens.size(), 2) << "run with the two screens of two_screens.json";
        laptop = screens.at(0);
        television = screens.at(1);
        ASSERT_EQ(television->geometry().height(), 1080);
        SongFile s;
        s.syllables = {{"One ", 1000}, {"two\r\n", 2000}, {"three ", 3000}, {"four", 4000}};
        setFileBox(writeLyrics("song.sbt", s));
    }
    // Where the user drags the player's window to.
    void movePlayerTo(QScreen* screen) {
        window->move(screen->geometry().topLeft() + QPoint(60, 60));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->screen() == screen; }, 2000))
            << "still on " << window->screen()->name().toStdString();
    }
    player::FullScreenWindow& openFullScreen() {
        window->cmdFullScreen->click();
        player::FullScreenWindow& full = *window->fullScreenIfMade();
        EXPECT_TRUE(QTest::qWaitFor([&] { return full.isActiveWindow(); }, 5000));
        return full;
    }
    static bool sungIs(const ui::LyricsBox& box, long start, long length, double fraction) {
        const ui::LyricsBox::Sung& sung = box.sung();
        return sung.start == start && sung.length == length && std::abs(sung.fraction - fraction) < 1e-6;
    }
};

TEST_F(TwoScreensTest, OpensOnThePlayersScreenAndGoesWithTheWindowToAnother) {
    showActive();
    movePlayerTo(television);
    player::FullScreenWindow& full = openFullScreen();
    EXPECT_EQ(full.screen(), television);
    EXPECT_EQ(full.geometry(), player::fullScreenLayout(television->geometry()).window);
    QTest::keyClick(full.lblFullLyrics, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(full.lblFullLyrics->font().pointSizeF(), player::fullScreenTextPointSize(1080, 1));

    QTest::keyClick(full.lblFullLyrics, Qt::Key_Escape);
    movePlayerTo(laptop);
    openFullScreen();
    EXPECT_EQ(full.screen(), laptop);
    EXPECT_EQ(full.geometry(), player::fullScreenLayout(laptop->geometry()).window);
    EXPECT_EQ(full.lblFullLyrics->geometry(), player::fullScreenLayout(laptop->geometry()).lyrics);
    // The step the user chose, on the laptop's own size.
    EXPECT_EQ(full.textSizeStep(), 1);
    EXPECT_DOUBLE_EQ(full.lblFullLyrics->font().pointSizeF(), player::fullScreenTextPointSize(800, 1));

    // Open, it stays where the singer sees it when the player's window moves.
    movePlayerTo(television);
    window->cmdFullScreen->click();
    EXPECT_EQ(full.screen(), laptop);
}

TEST_F(TwoScreensTest, ThePlayersBoxIsColouredWhileFullScreenIsOnTheOtherScreen) {
    showActive();
    movePlayerTo(laptop);
    player::FullScreenWindow& full = openFullScreen();
    ASSERT_EQ(full.screen(), laptop);
    player.setClock(2.3);  // half of "two" on the display's clock
    ASSERT_TRUE(QTest::qWaitFor([&] { return sungIs(*full.lblFullLyrics, 4, 5, 0.5); }, 5000));
    EXPECT_TRUE(sungIs(*window->lblLyrics, 0, 0, 0.0)) << "coloured under full screen";

    // The singers watch the television; the player's window goes back to the laptop's user.
    movePlayerTo(television);
    full.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return full.isActiveWindow(); }, 5000));
    player.setClock(3.3);  // half of "three "
    EXPECT_TRUE(QTest::qWaitFor([&] { return sungIs(*full.lblFullLyrics, 9, 6, 0.5); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sungIs(*window->lblLyrics, 9, 6, 0.5); }, 5000));
    EXPECT_TRUE(window->lblLyrics->viewport()->updatesEnabled());
}

}  // namespace
}  // namespace syllabeat::testing
