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

}  // namespace

PressClock::PressClock(const media::MediaPlayer& player) : m_player(player) {}

std::optional<double> PressClock::eventAgeMs(std::uint32_t timestampMs, Clock::time_point now) {
    if (timestampMs == 0) return std::nullopt;
    const auto sinceEpoch = now.time_since_epoch();
    const auto wholeMs = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch);
    const double fractionMs = std::chrono::duration<double, std::milli>(sinceEpoch - wholeMs).count();
    const std::uint32_t ticks = static_cast<std::uint32_t>(wholeMs.count()) - timestampMs;  // wraps like the stamp
    if (ticks > kLongestAgeMs) return std::nullopt;
    const double sinceStampMs = ticks + fractionMs;
    return sinceStampMs <= 1.0 ? 0.0 : sinceStampMs - 0.5;
}

void PressClock::capture(const QInputEvent& event) {
    const Clock::time_point now = Clock::now();
    double position = m_player.position();
    if (m_player.playState() == media::kPlaying) {
        const std::optional<double> age = eventAgeMs(static_cast<std::uint32_t>(event.timestamp()), now);
        if (age) position = std::max(0.0, position - (*age / 1000.0) * m_player.rate());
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
