// The highlight in the player window, driven by the event loop against the fake clock.
#include <limits>

#include "player/display_time.h"
#include "player_window_fixture.h"

namespace syllabeat::testing {
namespace {

class WindowHighlightTest : public PlayerWindowTest {
protected:
    void SetUp() override {
        PlayerWindowTest::SetUp();
        showActive();
        SongFile s;
        s.syllables = {{"One ", 1000}, {"two\r\n", 2000}, {"three ", 3000}, {"four", 4000}};
        setFileBox(writeLyrics("count.sbt", s));
    }
    ui::LyricsBox& box() { return *window->lblLyrics; }
    bool waitSelected(long start, long length) {
        return QTest::qWaitFor([&] { return box().selectionStart() == start && box().selectionLength() == length; },
                               2000);
    }
};

TEST_F(WindowHighlightTest, FollowsTheClockSyllableBySyllable) {
    clickPlay();
    QTest::qWait(30);
    EXPECT_EQ(box().selectionLength(), 0);  // nothing before the first syllable's time
    EXPECT_EQ(window->Current, 1);
    player.setClock(0.8);
    EXPECT_TRUE(waitSelected(0, 4));
    player.setClock(1.8);
    EXPECT_TRUE(waitSelected(4, 5));
    EXPECT_EQ(box().textCursor().selectedText(), "two" + QString(QChar::ParagraphSeparator));
    player.setClock(2.8);
    EXPECT_TRUE(waitSelected(9, 6));
    EXPECT_EQ(box().textCursor().selectedText(), "three ");
}

TEST_F(WindowHighlightTest, ThePlayersEventResetsAndCatchesUp) {
    clickPlay();
    player.setClock(2.9);
    ASSERT_TRUE(waitSelected(9, 6));
    std::vector<long> starts;
    QObject::connect(&box(), &ui::LyricsBox::selectionSet, &box(), [&](long start, long length) {
        if (length > 0) starts.push_back(start);
    });
    player.seek(3.85);  // the component's own position control: its one event
    ASSERT_TRUE(waitSelected(15, 4));
    EXPECT_EQ(starts, (std::vector<long>{0, 4, 9, 15}));  // one syllable per poll, from the first
}

TEST_F(WindowHighlightTest, OffsetAndSpeedChangesAreFollowedWhilePaused) {
    clickPlay();
    player.setClock(0.5);
    QTest::qWait(30);
    clickPlay();  // pause
    ASSERT_EQ(player.playState(), media::kPaused);
    EXPECT_EQ(box().selectionLength(), 0);
    window->sliCorrect->setValue(400);  // 500 + 400 + 100 reaches 1000
    EXPECT_TRUE(waitSelected(0, 4));
}

TEST_F(WindowHighlightTest, NoPollingWhileTheComponentStandsStill) {
    clickPlay();
    player.setClock(0.8);
    ASSERT_TRUE(waitSelected(0, 4));
    window->cmdStop->click();
    QTest::qWait(50);
    EXPECT_FALSE(window->highlight().polling());
    const long long polls = window->highlight().pollCount();
    QTest::qWait(100);
    EXPECT_EQ(window->highlight().pollCount(), polls);
    // Stopped, the selection stays where playback stopped and the loop keeps its place.
    EXPECT_EQ(box().selectionStart(), 0);
    EXPECT_EQ(box().selectionLength(), 4);
    EXPECT_EQ(window->Current, 2);
}

TEST_F(WindowHighlightTest, PollsStayBoundedWhileASyllableIsLong) {
    clickPlay();
    const long long before = window->highlight().pollCount();
    // The clock stands still with the first syllable 800 ms away, so it never falls due.
    const int waitMs =
        3 * player::HighlightDriver::kMaxPollIntervalMs + player::HighlightDriver::kMaxPollIntervalMs / 2;
    QTest::qWait(waitMs);
    const long long polls = window->highlight().pollCount() - before;
    // Bounded by the interval: neither a busy wait nor one long sleep.
    EXPECT_GE(polls, 3);
    EXPECT_LE(polls, waitMs / player::HighlightDriver::kMaxPollIntervalMs + 3);
}

TEST_F(WindowHighlightTest, ATitleOnlyLoadDuringPlaybackStopsButDoesNotResetTheLoop) {
    clickPlay();
    player.setClock(1.9);
    ASSERT_TRUE(waitSelected(4, 5));
    const double current = window->Current;
    window->txtFile->setText(window->txtFile->text());  // unchanged text: no change event
    SongFile other;
    other.syllables = {{"A", 100}, {"B", 200}, {"C", 300}, {"D", 400}, {"E", 500}};
    setFileBox(writeLyrics("other.sbt", other));
    EXPECT_EQ(player.playState(), media::kStopped);
    EXPECT_EQ(window->Current, current);
    EXPECT_EQ(lyricsShown(), "ABCDE");
}

TEST_F(WindowHighlightTest, FullScreenGetsTheSelectionFromTheNextSyllableOn) {
    clickPlay();
    player.setClock(0.8);
    ASSERT_TRUE(waitSelected(0, 4));
    window->cmdFullScreen->click();  // in the middle of "One "
    QTest::qWait(50);
    player::FullScreenWindow& full = *window->fullScreenIfMade();
    EXPECT_EQ(full.lblFullLyrics->selectionLength(), 0);
    player.setClock(1.8);
    EXPECT_TRUE(QTest::qWaitFor([&] { return full.lblFullLyrics->selectionLength() == 5; }, 2000));
    EXPECT_EQ(full.lblFullLyrics->selectionStart(), 4);
}

TEST_F(WindowHighlightTest, TheLastSyllableStaysSelectedAfterItsTime) {
    clickPlay();
    player.setClock(3.8);
    ASSERT_TRUE(waitSelected(15, 4));
    int changes = 0;
    QObject::connect(&box(), &ui::LyricsBox::selectionSet, &box(), [&] { ++changes; });
    player.setClock(60.0);
    QTest::qWait(300);  // more than the longest time between two polls
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(box().selectionStart(), 15);
    EXPECT_EQ(box().selectionLength(), 4);
    EXPECT_EQ(box().textCursor().selectedText(), "four");
}

TEST_F(WindowHighlightTest, AfterTheLastSyllableTheLoopRestsUntilAReset) {
    clickPlay();
    player.setClock(3.8);
    ASSERT_TRUE(waitSelected(15, 4));
    QTest::qWait(30);
    const long long polls = window->highlight().pollCount();
    QTest::qWait(300);
    EXPECT_EQ(window->highlight().pollCount(), polls);
    EXPECT_FALSE(window->highlight().polling());
    EXPECT_TRUE(window->highlight().running());
    EXPECT_EQ(window->Current, 5);
    player.setClock(0.0);
    player.seek(0.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Current == 1; }, 2000));
}

TEST_F(WindowHighlightTest, AtEverySpeedTheHighlightFollowsTheSongsOwnTime) {
    // The component's position is the song's time; the speed slider's TheOffset must not
    // leave the highlight behind (or ahead of) the music.
    struct Case {
        int slider;
        double selectedFrom;  // song seconds at which "two" (2000 ms) is selected
    };
    const Case cases[] = {{20, 1.8}, {22, 1.8}, {7, 1.8}, {10, 1.8}, {1, 1.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        window->sliSpeed->setValue(c.slider);
        window->cmdStop->click();
        player.setClock(0.0);
        clickPlay();
        player.setClock(c.selectedFrom - 0.002);
        ASSERT_TRUE(waitSelected(0, 4));
        QTest::qWait(30);
        EXPECT_EQ(box().selectionStart(), 0);  // not yet
        player.setClock(c.selectedFrom + 0.0005);
        EXPECT_TRUE(waitSelected(4, 5));
    }
}

TEST_F(WindowHighlightTest, TheLoopWaitsWhileTheEditorIsOpen) {
    clickPlay();
    player.setClock(0.8);
    ASSERT_TRUE(waitSelected(0, 4));
    const double current = window->Current;
    window->setEditorOpener([&] {
        // The editor plays the song through the same component.
        EXPECT_TRUE(player.play().ok());
        player.setClock(3.5);
        QTest::qWait(60);
        EXPECT_EQ(window->Current, current);
        EXPECT_FALSE(window->highlight().polling());
        player.stop();
        return false;
    });
    window->cmdEdit->click();
    EXPECT_EQ(window->Current, current);
    EXPECT_EQ(box().selectionLength(), 4);
}

TEST(MediaClock, HandsTheLoopTheSongsTimeInTheOffsetsScale) {
    struct Case {
        int slider;
        double songSeconds;
    };
    const Case cases[] = {{22, 170.0}, {7, 170.0}, {3, 95.5}, {10, 170.0}, {1, 12.0}, {17, 179.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        FakeMediaPlayer fake;
        fake.setRate(player::rateForSpeed(c.slider));
        const std::int16_t theOffset = player::theOffsetForSpeed(c.slider);
        const player::MediaClock clock(fake, theOffset);
        fake.setClock(c.songSeconds);
        const double display = player::displayTime(*clock.positionSeconds(), theOffset, 100);
        // The song's milliseconds plus the offsets, not a whole millisecond off after minutes.
        EXPECT_NEAR(display, c.songSeconds * 1000 + 200, 1.0);
        // The rate the driver times its polls by is how far the loop position moves in one
        // wall second: the song moves fake.rate() seconds in it.
        const double before = *clock.positionSeconds();
        fake.setClock(c.songSeconds + fake.rate());
        EXPECT_NEAR(*clock.positionSeconds() - before, clock.rate(), 1e-9);
    }
    FakeMediaPlayer fake;
    const std::int16_t theOffset = 1000;
    fake.setClock(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(player::MediaClock(fake, theOffset).positionSeconds().has_value());
}

}  // namespace
}  // namespace syllabeat::testing
