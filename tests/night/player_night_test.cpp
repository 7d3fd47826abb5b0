// The player's window in a night: Exit and Escape ask before the program ends while the
// queue holds songs, and the window may be made larger, its lyrics growing with it.
#include <QDir>

#include "night_fixture.h"
#include "ui/cdg_view.h"
#include "ui/lyrics_box.h"
#include "ui/player_slider.h"
#include "ui/transport_widget.h"
#include "ui/twips.h"

namespace syllabeat::testing {
namespace {

// Drives the player's window together with a library whose queue decides whether ending the
// program asks first. One test leaves the queue empty and one fills it through queueOne(), then
// tries the ways out listed in kEnds against scripted answers, counting real exits in exits. The
// last test leaves the queue alone and compares control geometry before and after resizing.
// Answers have to be queued before an ending is tried, because the result is checked as soon as
// the call returns.
class PlayerNightTest : public NightTest {
protected:
    void queueOne() {
        night::LibraryWindow& window = openLibrary();
        addSongFolder(window);
        search(window, "waterloo", "Waterloo");
        queueChosen(window, "Ann", 0);
        ASSERT_EQ(window.lstQueue->rowCount(), 1);
        // With the library hidden and the player active, the endings start from the window the
        // singer would be using.
        window.hide();
        player->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(player.get()));
        // Last, so that anything asked while the song was being queued is not counted by the
        // caller.
        boxes.clear();
    }
};

// A plain function pointer is enough because the lambdas capture nothing; how only labels a
// failure through SCOPED_TRACE.
struct EndCase {
    const char* how;
    void (*end)(player::PlayerWindow& window);
};

const EndCase kEnds[] = {
    {"Exit", [](player::PlayerWindow& window) { window.cmdExit->click(); }},
    {"Escape", [](player::PlayerWindow& window) { QTest::keyClick(window.lblLyrics, Qt::Key_Escape); }},
    {"close button", [](player::PlayerWindow& window) { window.close(); }},
};

TEST_F(PlayerNightTest, WithNoQueueTheProgramEndsWithoutAsking) {
    player->cmdExit->click();
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(exits, 1);
}

// One window serves all three endings, since No has to leave it open for the next.
TEST_F(PlayerNightTest, WhileTheQueueHoldsSongsEndingAsksAndNoKeepsTheNightGoing) {
    queueOne();
    for (const EndCase& c : kEnds) {
        SCOPED_TRACE(c.how);
        boxes.clear();
        boxes.queue(ui::MessageAnswer::No);
        c.end(*player);
        ASSERT_EQ(boxes.asked().size(), 1u);
        const ui::MessageRequest& asked = boxes.asked().front();
        EXPECT_TRUE(asked.text.contains("One song is still in the queue")) << asked.text.toStdString();
        EXPECT_TRUE(asked.text.contains("kept")) << asked.text.toStdString();
        EXPECT_EQ(asked.buttons, ui::MessageButtons::YesNo);
        EXPECT_TRUE(asked.secondButtonIsDefault);  // Enter keeps the night going
        // exits is not reset between passes, so an exit in one pass would fail the later ones too.
        EXPECT_EQ(exits, 0);
        EXPECT_TRUE(player->isVisible());
    }
    boxes.clear();
    boxes.queue(ui::MessageAnswer::Yes);
    QTest::keyClick(player->lblLyrics, Qt::Key_Escape);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(night->queueEntries().size(), 1u);  // kept for the next start
}

TEST_F(PlayerNightTest, ALargerWindowGivesTheLyricsTheRoomAndMovesTheControlsDown) {
    const QSize defaultSize = ui::twipsSize(6390, 6975);
    EXPECT_EQ(player->size(), defaultSize);
    EXPECT_EQ(player->minimumSize(), defaultSize);
    EXPECT_GT(player->maximumSize().width(), defaultSize.width());
    const QRect lyrics = player->lblLyrics->geometry();
    const QRect exit = player->cmdExit->geometry();
    const QRect start = player->cmdStart->geometry();
    const QRect file = player->txtFile->geometry();
    const QRect title = player->lblSongname->geometry();

    // Extra width and height go to different controls: the lyrics take both, so 400 by 300 would
    // become 600 by 450; the buttons only move down 150; the file box moves down and widens by
    // 200; the song name stays at the top and only widens.
    player->resize(defaultSize + QSize(200, 150));
    EXPECT_EQ(player->lblLyrics->geometry(), lyrics.adjusted(0, 0, 200, 150));
    EXPECT_EQ(player->cdgView->geometry(), lyrics.adjusted(0, 0, 200, 150));
    EXPECT_EQ(player->cmdExit->geometry(), exit.translated(0, 150));
    EXPECT_EQ(player->cmdStart->geometry(), start.translated(0, 150));
    EXPECT_EQ(player->txtFile->geometry(), file.translated(0, 150).adjusted(0, 0, 200, 0));
    EXPECT_EQ(player->lblSongname->geometry(), title.adjusted(0, 0, 200, 0));
    EXPECT_EQ(player->wmpPlayer->width(), ui::twipsRect(44, 5760, 6320, 675).width() + 200);

    // Back at the default size every control is where it was.
    player->resize(defaultSize);
    // Equality with the first measurements shows that growing and shrinking leaves no drift in the
    // layout.
    EXPECT_EQ(player->lblLyrics->geometry(), lyrics);
    EXPECT_EQ(player->cmdExit->geometry(), exit);
    EXPECT_EQ(player->txtFile->geometry(), file);
    // It goes no smaller.
    player->resize(defaultSize - QSize(100, 100));
    EXPECT_EQ(player->size(), defaultSize);
}

}  // namespace
}  // namespace syllabeat::testing
