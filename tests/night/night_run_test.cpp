// The night going on by itself through the real windows and engine: a queued song ends, the
// next singer is announced in the player and in full screen for the pause the host set, and
// their song starts at their key; skip, hold and stop; a song that cannot be played skipped.
#include <functional>

#include "night_fixture.h"
#include "ui/player_slider.h"

namespace syllabeat::testing {
namespace {

class NightRunTest : public NightTest {
protected:
    night::LibraryWindow& queueThree(int pauseSeconds) {
        night::LibraryWindow& window = openLibrary();
        addSongFolder(window);
        // The pause typed into its box.
        window.spnPause->setFocus();
        window.spnPause->selectAll();
        QTest::keyClicks(window.spnPause, QString::number(pauseSeconds));
        EXPECT_EQ(window.spnPause->value(), pauseSeconds);
        search(window, "love me", "Love Me Do");
        queueChosen(window, "Ann", 2);
        search(window, "dancing", "Dancing Queen");
        queueChosen(window, "Ann", 0);
        search(window, "yellow", "Yellow Submarine");
        queueChosen(window, "Bob", -1);
        return window;
    }
    bool playing(const char* file) const {
        return engine->playState() == media::kPlaying && engine->file() == songs.filePath(QLatin1String(file));
    }
};

TEST_F(NightRunTest, ThePauseIsTenSecondsUntilSetAndGoesFromNoneToAMinute) {
    night::LibraryWindow& window = openLibrary();
    EXPECT_EQ(window.spnPause->value(), 10);
    EXPECT_EQ(window.spnPause->minimum(), 0);
    EXPECT_EQ(window.spnPause->maximum(), 60);
    EXPECT_EQ(window.spnPause->accessibleName(), "Pause between songs");
}

TEST_F(NightRunTest, WhenASongEndsTheNextSingerIsAnnouncedThenStartsAtTheirKey) {
    player->sliKey->setValue(1);  // the host's own setting
    night::LibraryWindow& window = queueThree(1);
    window.cmdPlayQueue->click();
    ASSERT_TRUE(playing("love.wav"));
    EXPECT_EQ(engine->key(), 2);
    EXPECT_EQ(player->sliKey->value(), 2);
    EXPECT_EQ(queueRows(window), QStringList({"Bob|Yellow Submarine|-1", "Ann|Dancing Queen|0"}));
    EXPECT_FALSE(player->lblNext->isVisible());

    // The end: the player and full screen say who is next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->lblNext->isVisible(); }, 8000));
    EXPECT_TRUE(player->lblNext->text().startsWith(QStringLiteral("Next: Bob \u2014 Yellow Submarine")))
        << player->lblNext->text().toStdString();
    ASSERT_NE(player->fullScreen().lblFullNext, nullptr);
    EXPECT_TRUE(
        player->fullScreen().lblFullNext->text().startsWith(QStringLiteral("Next: Bob \u2014 Yellow Submarine")));
    // A band from edge to edge of the screen.
    EXPECT_EQ(player->fullScreen().lblFullNext->geometry().left(), 0);
    EXPECT_EQ(player->fullScreen().lblFullNext->width(), player->fullScreen().width());
    EXPECT_TRUE(player->lblNext->text().contains("Starts in 1 s"));
    EXPECT_NE(engine->playState(), media::kPlaying);

    // Then Bob's song, at Bob's key, and the line goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return playing("yellow.wav"); }, 5000));
    EXPECT_EQ(engine->key(), -1);
    EXPECT_EQ(player->lblSongname->text(), "Yellow Submarine");
    EXPECT_FALSE(player->lblNext->isVisible());
    EXPECT_EQ(queueRows(window), QStringList({"Ann|Dancing Queen|0"}));

    // After the last song the night stops, and the host's key is back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return playing("dancing.wav"); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return night->run().state() == night::NightRun::State::Idle; }, 8000));
    EXPECT_EQ(player->sliKey->value(), 1);
    EXPECT_EQ(window.lstQueue->rowCount(), 0);
    EXPECT_FALSE(player->lblNext->isVisible());
}

TEST_F(NightRunTest, TheHostHoldsSkipsAndStopsTheCountdown) {
    night::LibraryWindow& window = queueThree(30);
    window.cmdPlayQueue->click();
    ASSERT_TRUE(playing("love.wav"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->lblNext->isVisible(); }, 8000));
    EXPECT_TRUE(window.cmdSkip->isEnabled());

    window.cmdHold->click();
    EXPECT_EQ(night->run().state(), night::NightRun::State::Held);
    EXPECT_TRUE(player->lblNext->text().contains("Held"));
    EXPECT_EQ(window.cmdHold->accessibleName(), "Go on");

    // Skip takes the announced one off; the line names the next.
    window.cmdSkip->click();
    EXPECT_TRUE(player->lblNext->text().startsWith(QStringLiteral("Next: Ann \u2014 Dancing Queen")))
        << player->lblNext->text().toStdString();
    EXPECT_EQ(queueRows(window), QStringList({"Ann|Dancing Queen|0"}));

    window.cmdHold->click();  // go on
    EXPECT_EQ(night->run().state(), night::NightRun::State::Counting);
    EXPECT_TRUE(player->lblNext->text().contains("Starts in"));

    window.cmdStopNight->click();
    EXPECT_EQ(night->run().state(), night::NightRun::State::Idle);
    EXPECT_FALSE(player->lblNext->isVisible());
    EXPECT_EQ(queueRows(window), QStringList({"Ann|Dancing Queen|0"}));  // kept
    EXPECT_NE(engine->playState(), media::kPlaying);

    // "Play the queue" starts it again from its first entry, at once.
    window.cmdPlayQueue->click();
    EXPECT_TRUE(playing("dancing.wav"));
}

class BrokenSongTest : public NightRunTest {
protected:
    // Bob's song broken after it was queued: the night skips it and goes on to Ann's second
    // at once (no pause set), with a message naming it.
    void expectSkipped(const std::function<void()>& breakSong) {
        night::LibraryWindow& window = queueThree(0);
        breakSong();
        window.cmdPlayQueue->click();
        ASSERT_TRUE(playing("love.wav"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return playing("dancing.wav"); }, 8000));
        const QString message = window.lblMessage->text();
        EXPECT_TRUE(message.contains("Yellow Submarine")) << message.toStdString();
        EXPECT_TRUE(message.contains("Bob")) << message.toStdString();
        EXPECT_EQ(window.lstQueue->rowCount(), 0);
    }
};

TEST_F(BrokenSongTest, ALyricsFileGoneIsSkippedWithAMessageNamingIt) {
    expectSkipped([this] { ASSERT_TRUE(QFile::remove(songs.filePath("yellow.sbt"))); });
}

TEST_F(BrokenSongTest, DamagedAudioIsSkippedWithAMessageNamingIt) {
    expectSkipped([this] {
        QFile file(songs.filePath("yellow.wav"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(64, 'x'));
    });
}

}  // namespace
}  // namespace syllabeat::testing
