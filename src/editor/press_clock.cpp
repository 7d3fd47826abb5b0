#include "press_clock.h"

#include <QInputEvent>

#include <algorithm>

#include "media/media_player.h"

namespace syllabeat::editor {

namespace {

// A reading older than this belongs to some other input, not to the press being handled.
constexpr auto kFreshFor = std::chrono::milliseconds(1500);
// Ages above this are not ages of a queued event but a timestamp on another clock.
constexpr std::uint32_t kLongestAgeMs = 2000;
// The two millisecond clocks are read at different moments and each rounds down, so an age
// of 1 may be none at all; from 2 on the event really waited.
constexpr std::uint32_t kShortestAgeMs = 2;

}  // namespace

PressClock::PressClock(const media::MediaPlayer& player) : m_player(player) {}

std::optional<std::uint32_t> PressClock::eventAgeMs(std::uint32_t timestampMs, Clock::time_point now) {
    if (timestampMs == 0) return std::nullopt;
    const auto nowMs = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
    const std::uint32_t age = nowMs - timestampMs;  // wraps like the window system's counter
    if (age > kLongestAgeMs) return std::nullopt;
    return age;
}

void PressClock::capture(const QInputEvent& event) {
    const Clock::time_point now = Clock::now();
    double position = m_player.position();
    if (m_player.playState() == media::kPlaying) {
        const std::optional<std::uint32_t> age =
            eventAgeMs(static_cast<std::uint32_t>(event.timestamp()), now);
        if (age && *age >= kShortestAgeMs) {
            position = std::max(0.0, position - (*age / 1000.0) * m_player.rate());
        }
    }
    m_pending = Reading{position, now};
}

double PressClock::take() {
    std::optional<Reading> reading;
    reading.swap(m_pending);
    if (reading && Clock::now() - reading->at <= kFreshFor) return reading->positionSeconds;
    return m_player.position();
}

}  // namespace syllabeat::editor
