// Full screen on a screen of its own (a laptop and a television side by side): chosen in the
// song library, remembered, and shown there without taking the keys from the host's windows.
#include <QComboBox>
#include <QScreen>

#include "night/night_settings.h"
#include "night_fixture.h"
#include "player/full_screen_layout.h"

namespace syllabeat::testing {
namespace {

class NightScreensTest : public NightTest {
protected:
    void SetUp() override {
        NightTest::SetUp();
        const QList<QScreen*> screens = QGuiApplication::screens();
        ASSERT_EQ(screens.size(), 2) << "run with the two screens of two_screens.json";
        laptop = screens.at(0);
        television = screens.at(1);
        ASSERT_EQ(player->screen(), laptop);
    }
    // The screen chosen in "Full screen on" with the arrow keys.
    void chooseScreen(night::LibraryWindow& window, int steps) {
        window.cboScreen->setFocus();
        for (int step = 0; step < steps; ++step) QTest::keyClick(window.cboScreen, Qt::Key_Down);
    }
    QScreen* laptop = nullptr;
    QScreen* television = nullptr;
};

TEST_F(NightScreensTest, FullScreenOpensOnTheChosenScreenAndLeavesTheKeysWithTheHost) {
    night::LibraryWindow& window = openLibrary();
    ASSERT_EQ(window.cboScreen->count(), 3);  // the player's, then each screen
    EXPECT_EQ(window.cboScreen->accessibleName(), "Full screen on");
    chooseScreen(window, 2);
    EXPECT_EQ(window.cboScreen->currentData().toString(), "television");
    EXPECT_EQ(night::storedFullScreenScreen(), "television");

    player->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(player.get()));
    player->cmdFullScreen->click();
    player::FullScreenWindow& full = player->fullScreen();
    ASSERT_TRUE(full.isVisible());
    EXPECT_EQ(full.screen(), television);
    EXPECT_EQ(full.geometry(), player::fullScreenLayout(television->geometry()).window);
    EXPECT_TRUE(full.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(full.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // Whatever the window system did on showing it, the player's window has the keys.
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeWindow(), player.get());
    // The host's keys still work the player: Ctrl+L goes to the library.
    window.hide();
    QTest::keyClick(player->lblLyrics, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(NightScreensTest, TheChosenScreenIsRememberedAndThePlayersOwnTakesTheKeysAsBefore) {
    night::storeFullScreenScreen(QStringLiteral("television"));
    night.reset();
    night = std::make_unique<night::Night>(*player, boxes, data.filePath(QStringLiteral("library.sqlite3")));
    night::LibraryWindow& window = openLibrary();
    EXPECT_EQ(window.cboScreen->currentData().toString(), "television");
    EXPECT_EQ(player->fullScreen().targetScreen(), television);

    // Back to the player's screen: full screen covers it and takes the keys.
    window.cboScreen->setFocus();
    QTest::keyClick(window.cboScreen, Qt::Key_Home);
    EXPECT_EQ(night::storedFullScreenScreen(), "");
    player->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(player.get()));
    player->cmdFullScreen->click();
    player::FullScreenWindow& full = player->fullScreen();
    EXPECT_EQ(full.screen(), laptop);
    EXPECT_FALSE(full.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(QTest::qWaitFor([&] { return full.isActiveWindow(); }, 5000));
}

}  // namespace
}  // namespace syllabeat::testing
