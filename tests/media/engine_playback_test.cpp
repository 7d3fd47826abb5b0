// The real engine on the null output, once per format: it opens, plays with a growing
// position, pauses and resumes in place, stops, changes speed and key, seeks, and ends.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "engine_harness.h"
#include "event_count.h"
#include "media_fixtures.h"

namespace syllabeat::media {
namespace {

using testing::FormatCase;
using testing::measureGrowth;
using testing::waitUntil;

class EnginePlayback : public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override {
        const Outcome opened = engine.setFile(testing::fixturePath(GetParam().file));
        ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
    }
    AudioEngine engine{OutputKind::Null, {}};
};

TEST_P(EnginePlayback, PlaysPausesResumesInPlaceAndStops) {
    QSignalSpy states(&engine, &MediaPlayer::playStateChanged);
    EXPECT_EQ(engine.playState(), kStopped);
    EXPECT_EQ(engine.position(), 0.0);
    EXPECT_NEAR(engine.duration(), GetParam().lengthSeconds, 0.06);

    ASSERT_TRUE(engine.play().ok());
    EXPECT_EQ(engine.playState(), kPlaying);
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.takeFirst().at(0).toInt(), kPlaying);

    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.2; }));
    const double before = engine.position();
    QTest::qWait(100);
    EXPECT_GT(engine.position(), before);

    engine.pause();
    EXPECT_EQ(engine.playState(), kPaused);
    const double pausedAt = engine.position();
    QTest::qWait(150);
    EXPECT_EQ(engine.position(), pausedAt) << "the position moved while paused";

    ASSERT_TRUE(engine.play().ok());
    // The output may take its first block between play() and this read, so the position may
    // have moved on by what was heard since; a jump is far more than that.
    EXPECT_GE(engine.position(), pausedAt) << "resuming went back";
    EXPECT_LT(engine.position(), pausedAt + 0.05) << "resuming jumped";
    ASSERT_TRUE(waitUntil([&] { return engine.position() > pausedAt + 0.1; }));
    EXPECT_LT(engine.position(), pausedAt + 1.0);

    engine.stop();
    EXPECT_EQ(engine.playState(), kStopped);
    const double stoppedAt = engine.position();
    QTest::qWait(100);
    EXPECT_EQ(engine.position(), stoppedAt);
    ASSERT_EQ(states.count(), 3);  // paused, playing, stopped
    EXPECT_EQ(states.at(2).at(0).toInt(), kStopped);
}

TEST_P(EnginePlayback, RateChangesHowFastThePositionGrows) {
    engine.setRate(0.5);
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.05; }));
    const double slow = measureGrowth(engine, 400);
    engine.setRate(2.0);
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.5; }));
    const double fast = measureGrowth(engine, 300);
    // Sanity bounds only (the clock benchmark measures the figures): half speed, double speed.
    EXPECT_GT(slow, 0.25);
    EXPECT_LT(slow, 0.8);
    EXPECT_GT(fast, 1.2);
    EXPECT_LT(fast, 2.8);
}

TEST_P(EnginePlayback, RateChangeWhilePlayingDoesNotJump) {
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.3; }));
    const double before = engine.position();
    engine.setRate(2.2);
    const double after = engine.position();
    EXPECT_GE(after, before);
    EXPECT_LT(after - before, 0.03);
    double last = after;
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(10);
        const double now = engine.position();
        ASSERT_GE(now, last) << "the clock went back after a rate change";
        last = now;
    }
}

TEST_P(EnginePlayback, KeyChangeKeepsTheSpeedAndTheClockSteady) {
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.3; }));
    const double before = engine.position();
    engine.setKey(2);
    EXPECT_EQ(engine.key(), 2);
    const double after = engine.position();
    EXPECT_GE(after, before);
    EXPECT_LT(after - before, 0.03) << "the key change jumped";
    // Sanity bounds only: normal speed with the key up, then one and a half with it down.
    const double normal = measureGrowth(engine, 300);
    EXPECT_GT(normal, 0.7);
    EXPECT_LT(normal, 1.3);
    engine.setRate(1.5);
    engine.setKey(-3);
    const double faster = measureGrowth(engine, 300);
    EXPECT_GT(faster, 1.1);
    EXPECT_LT(faster, 1.9);
    engine.setKey(9);
    EXPECT_EQ(engine.key(), AudioEngine::kMaxKey);
    engine.setKey(-9);
    EXPECT_EQ(engine.key(), AudioEngine::kMinKey);
}

TEST_P(EnginePlayback, SeekLandsWhereAskedAndRaisesTheEventOnce) {
    QSignalSpy jumps(&engine, &MediaPlayer::positionChange);
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.1; }));
    const double target = GetParam().lengthSeconds / 2;
    engine.seek(target);
    ASSERT_EQ(jumps.count(), 1);
    EXPECT_NEAR(jumps.at(0).at(1).toDouble(), target, 1e-9);
    EXPECT_GT(jumps.at(0).at(0).toDouble(), 0.05);
    // Playing on from the target: never before it, and only as far past it as the time since.
    EXPECT_GE(engine.position(), target - 1e-9);
    EXPECT_LT(engine.position(), target + 0.2);
    ASSERT_TRUE(waitUntil([&] { return engine.position() > target + 0.1; }));
    EXPECT_LT(engine.position(), target + 1.0);

    // While paused the position is exactly the one asked for, and stays so.
    engine.pause();
    engine.seek(0.5);
    EXPECT_EQ(engine.position(), 0.5);
    EXPECT_EQ(engine.playState(), kPaused);
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.55; }));
    EXPECT_EQ(jumps.count(), 2);
}

TEST_P(EnginePlayback, EndOfFileStopsAndStaysAtTheEnd) {
    QSignalSpy states(&engine, &MediaPlayer::playStateChanged);
    engine.setPosition(std::max(0.0, engine.duration() - 0.3));
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.playState() == kStopped; }, 4000));
    ASSERT_EQ(states.count(), 2);
    EXPECT_EQ(states.at(1).at(0).toInt(), kStopped);
    EXPECT_NEAR(engine.position(), engine.duration(), 0.01);
    EXPECT_NEAR(engine.duration(), GetParam().lengthSeconds, 0.06);
    const double end = engine.position();
    QTest::qWait(60);
    EXPECT_EQ(engine.position(), end);
    // Played to its end, the file plays again from its beginning.
    ASSERT_TRUE(engine.play().ok());
    EXPECT_LT(engine.position(), 0.2);  // from the beginning, not from where it was
}

TEST_P(EnginePlayback, StopsAsTheLastFrameIsHeard) {
    // 550 ms before the end: the look for the end is timed for the moment the last frame is
    // heard. Left to the few looks a second made while playing (at 250, 500 and 750 ms), the
    // stop would come 200 ms late.
    const double from = engine.duration() - 0.55;
    engine.setPosition(from);
    const double playedAt = testing::steadySeconds();
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.playState() == kStopped; }, 4000));
    const double stoppedAt = testing::steadySeconds();
    // The length the decoder found, which for WMA is a little shorter than its header says.
    const double left = engine.duration() - from;
    RecordProperty("stop_after_end_ms", static_cast<int>(std::lround((stoppedAt - playedAt - left) * 1000)));
    // The null output starts the new audio at its next buffer, 12 ms at most, and the wait
    // looks every few milliseconds; the rest of the margin is for a machine busy with other
    // tests, where a timer may fire 100 ms late.
    EXPECT_GE(stoppedAt - playedAt, left - 0.005);
    EXPECT_LT(stoppedAt - playedAt, left + 0.15);
    EXPECT_NEAR(engine.position(), engine.duration(), 0.01);
}

TEST(EngineWatch, WakesTheUiThreadOnlyAFewTimesASecondWhilePlaying) {
    // Every look for a lost device or the end wakes the UI thread, and a wake costs more than
    // the look: mid-song, a look is due only a few times a second.
    AudioEngine engine{OutputKind::Null, {}};
    ASSERT_TRUE(engine.setFile(testing::fixturePath(testing::formatCases().front().file)).ok());
    ASSERT_GT(engine.duration(), 2.5);
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.1; }));
    syllabeat::testing::EventCount count(QEvent::Timer);  // with only the engine alive, its own timers
    QCoreApplication::instance()->installEventFilter(&count);
    QTest::qWait(1000);
    QCoreApplication::instance()->removeEventFilter(&count);
    EXPECT_EQ(engine.playState(), kPlaying);
    EXPECT_GE(count.count, 2);
    EXPECT_LE(count.count, 1000 / AudioEngine::kWatchIntervalMs + 2);
}

TEST(EngineStart, APlayAfterAStopIsHeardWithinTwoPeriods) {
    // A stop leaves the ring a second ahead with audio of the old start. The new start's
    // audio goes in as soon as the callback has dropped it, not at the decoder's next look
    // for a refill; a NEXT SYLLABLE pressed right after START depends on it.
    AudioEngine engine{OutputKind::Null, {}};
    ASSERT_TRUE(engine.setFile(testing::fixturePath("pcm16.wav")).ok());
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.3; }));
    double slowest = 0;
    for (int run = 0; run < 5; ++run) {
        engine.stop();
        const double from = 1.0 + run * 0.2;
        engine.setPosition(from);
        QTest::qWait(30);  // the decoder has gone back to its refill looks
        const double playedAt = testing::steadySeconds();
        ASSERT_TRUE(engine.play().ok());
        ASSERT_TRUE(waitUntil([&] { return engine.position() > from + 0.0005; }, 2000));
        slowest = std::max(slowest, testing::steadySeconds() - playedAt);
    }
    RecordProperty("slowest_start_ms", static_cast<int>(std::lround(slowest * 1000)));
    // Two periods of the null output (one to take the audio up, one of its latency) and the
    // wait's own steps.
    EXPECT_LT(slowest, 0.06);
}

TEST_P(EnginePlayback, WriteOfZeroAfterStopRaisesNothingAndRewinds) {
    QSignalSpy jumps(&engine, &MediaPlayer::positionChange);
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.3; }));
    engine.stop();
    engine.setPosition(0.0);
    EXPECT_EQ(engine.position(), 0.0);
    EXPECT_EQ(jumps.count(), 0);
    ASSERT_TRUE(engine.play().ok());
    EXPECT_LT(engine.position(), 0.2);  // from the beginning, not from where it was
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.05; }));
    EXPECT_EQ(jumps.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, EnginePlayback, ::testing::ValuesIn(testing::formatCases()),
                         [](const auto& param) { return testing::caseName(param.param.file); });

}  // namespace
}  // namespace syllabeat::media
