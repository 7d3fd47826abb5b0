#include <gtest/gtest.h>

#include <QKeyEvent>

#include <memory>

#include "editor/press_clock.h"
#include "fake_media_player.h"

namespace syllabeat::editor {
namespace {

using Clock = PressClock::Clock;
using std::chrono::milliseconds;

TEST(EventAge, CountsOnlyTimestampsOnTheMonotonicClock) {
    // 5,000,123.7 ms on the monotonic clock.
    const Clock::time_point now{std::chrono::microseconds(5'000'123'700)};
    const struct {
        std::uint32_t timestamp;
        std::optional<double> age;
    } cases[] = {
        {5'000'123, 0.0},  // stamped in this very millisecond: may not have waited
        {5'000'118, 5.2},
        {5'000'123 - 2000, 2000.2},
        {5'000'123 - 2001, std::nullopt},  // older than any queued event: another clock
        {5'000'124, std::nullopt},         // from the future: another clock
        {0, std::nullopt},                 // no timestamp at all
        {17, std::nullopt},                // a synthetic event's own count
    };
    for (const auto& c : cases) {
        const std::optional<double> age = PressClock::eventAgeMs(c.timestamp, now);
        ASSERT_EQ(age.has_value(), c.age.has_value()) << c.timestamp;
        if (age) {
            EXPECT_NEAR(*age, *c.age, 1e-6) << c.timestamp;
        }
    }
}

TEST(EventAge, IsNeverBelowZeroAndFollowsTheCounterAcrossItsWrap) {
    EXPECT_EQ(PressClock::eventAgeMs(7, Clock::time_point{std::chrono::microseconds(7'100)}), 0.0);
    const Clock::time_point now{milliseconds((std::uint64_t{1} << 32) + 3)};
    EXPECT_NEAR(*PressClock::eventAgeMs(0xFFFFFFFEu, now), 4.5, 1e-6);
}

std::uint32_t monotonicMs(Clock::time_point at) {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<milliseconds>(at.time_since_epoch()).count());
}

std::unique_ptr<QKeyEvent> enterPressStampedAt(std::uint32_t timestamp) {
    auto event = std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    event->setTimestamp(timestamp);
    return event;
}

class PressClockTest : public ::testing::Test {
protected:
    PressClockTest() {
        EXPECT_TRUE(player.setFile(QStringLiteral("/song.mp3")).ok());
        EXPECT_TRUE(player.play().ok());
    }
    testing::FakeMediaPlayer player;
    PressClock clock{player};
};

TEST_F(PressClockTest, ThePressKeepsThePositionOfItsInputEvent) {
    player.setClock(1.0);
    clock.capture(*enterPressStampedAt(0));
    player.setClock(1.25);  // the handler runs later
    EXPECT_DOUBLE_EQ(clock.take(), 1.0);
    // Each reading serves one press; a click without an input event reads the position now.
    EXPECT_DOUBLE_EQ(clock.take(), 1.25);
}

TEST_F(PressClockTest, AQueuedEventIsDatedBackByItsAgeAndTheRate) {
    const struct {
        int ageMs;
        double rate;
        double expected;
    } cases[] = {
        {40, 1.0, 1.960},
        {40, 0.5, 1.980},
        {40, 2.0, 1.920},
        {0, 1.0, 2.0},
    };
    for (const auto& c : cases) {
        player.setRate(c.rate);
        player.setClock(2.0);
        clock.capture(*enterPressStampedAt(monotonicMs(Clock::now()) - static_cast<std::uint32_t>(c.ageMs)));
        // The stamp is whole milliseconds: the estimate is good to half of one, plus the
        // moments between our clock read and the capture.
        EXPECT_NEAR(clock.take(), c.expected, 0.0006 * c.rate) << c.ageMs << " ms at " << c.rate;
    }
}

TEST_F(PressClockTest, NothingIsDatedBackWhileNotPlaying) {
    player.stop();
    player.setClock(2.0);
    clock.capture(*enterPressStampedAt(monotonicMs(Clock::now()) - 40));
    EXPECT_DOUBLE_EQ(clock.take(), 2.0);
}

}  // namespace
}  // namespace syllabeat::editor
