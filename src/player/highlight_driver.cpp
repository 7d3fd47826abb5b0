#include "highlight_driver.h"

#include <algorithm>
#include <cmath>

#include "media/media_player.h"

namespace syllabeat::player {

namespace {

double componentRate(const media::MediaPlayer& player) {
    const double rate = player.rate();
    return std::isfinite(rate) && rate > 0 ? rate : 1.0;
}

}  // namespace

double MediaClock::scale() const {
    // A TheOffset that cannot scale (none of the slider's values) leaves the song's time as
    // it is.
    return m_theOffset > 0 ? 1000.0 / m_theOffset : 1.0;
}

std::optional<double> MediaClock::positionSeconds() const {
    const double position = m_player.position();
    if (!std::isfinite(position)) return std::nullopt;
    return position * scale();
}

double MediaClock::rate() const { return componentRate(m_player) * scale(); }

HighlightDriver::HighlightDriver(LoopFields fields, const lyrics::Sylls& table, media::MediaPlayer& player,
                                 SelectionSink& sink, QObject* parent)
    : QObject(parent), m_clock(player, fields.TheOffset), m_player(player), m_loop(fields, table, m_clock, sink) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &HighlightDriver::pollOnce);
    // Playback starting again (a resume, the component's own controls) must be followed.
    connect(&m_player, &media::MediaPlayer::playStateChanged, this, [this](int) { wake(); });
}

void HighlightDriver::start() {
    m_timer.stop();
    m_running = true;
    m_polls = 0;
    m_loop.start();
    // The pending events run once before the first comparison of a pass.
    schedule(0);
}

void HighlightDriver::wake() {
    if (m_running && !m_suspended) schedule(0);
}

void HighlightDriver::setSuspended(bool suspended) {
    m_suspended = suspended;
    if (suspended)
        m_timer.stop();
    else
        wake();
}

void HighlightDriver::halt() {
    m_running = false;
    m_timer.stop();
}

void HighlightDriver::schedule(int delayMs) {
    if (!m_suspended) m_timer.start(delayMs);
}

void HighlightDriver::pollOnce() {
    if (!m_running || m_suspended) return;
    ++m_polls;
    const HighlightLoop::Result result = m_loop.poll();
    switch (result.poll) {
    case HighlightLoop::Poll::Advanced: schedule(0); return;
    case HighlightLoop::Poll::PastTable:
    case HighlightLoop::Poll::SongSung:
        // Idle until a reset brings Current back into the song or a new playback starts.
        return;
    case HighlightLoop::Poll::Unreadable:
        if (m_player.playState() == media::kPlaying) schedule(kMaxPollIntervalMs);
        return;
    case HighlightLoop::Poll::Waiting: break;
    }
    if (m_player.playState() != media::kPlaying) return;  // woken again by a change
    int delay = kMaxPollIntervalMs;
    if (result.dueInMs) {
        // Never before the time falls due: a timer that fires early would only poll again.
        delay = static_cast<int>(std::clamp(std::ceil(*result.dueInMs), 1.0, double(kMaxPollIntervalMs)));
    }
    schedule(delay);
}

}  // namespace syllabeat::player
