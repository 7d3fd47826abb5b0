#include "sung_colour_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display_time.h"
#include "highlight_loop.h"
#include "media/media_player.h"

namespace syllabeat::player {

SungColourDriver::SungColourDriver(const PlayClock& clock, const std::int16_t& theOffset, const double& correct,
                                   media::MediaPlayer& player, SungSink& sink, QObject* parent)
    : QObject(parent), m_clock(clock), m_theOffset(theOffset), m_correct(correct), m_player(player), m_sink(sink) {
    m_timer.setSingleShot(true);
    // Even frames: a coarse timer may move a tick by 5 %, which shows as a stutter.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SungColourDriver::tick);
    connect(&m_player, &media::MediaPlayer::playStateChanged, this, [this](int) { wake(); });
}

void SungColourDriver::setProgress(SungProgress progress) {
    m_progress = std::move(progress);
    wake();
}

void SungColourDriver::wake() {
    if (m_halted || m_suspended) return;
    m_timer.stop();
    tick();
}

void SungColourDriver::setSuspended(bool suspended) {
    m_suspended = suspended;
    if (suspended)
        m_timer.stop();
    else
        wake();
}

void SungColourDriver::halt() {
    m_halted = true;
    m_timer.stop();
}

void SungColourDriver::schedule(double delayMs) {
    if (!std::isfinite(delayMs)) return;
    // Never before the moment falls due: an early tick would only tick again.
    m_timer.start(static_cast<int>(std::clamp(std::ceil(delayMs), 1.0, double(std::numeric_limits<int>::max()))));
}

void SungColourDriver::tick() {
    if (m_halted || m_suspended) return;
    ++m_ticks;
    const std::optional<double> position = m_clock.positionSeconds();
    const double displayMs =
        position ? displayTime(*position, m_theOffset, m_correct) : std::numeric_limits<double>::quiet_NaN();
    // Stopped (by Stop, or at the end), the song starts again from its beginning: nothing
    // of it is sung, whatever position the component still reports.
    const int state = m_player.playState();
    const bool stopped = state != media::kPlaying && state != media::kPaused;
    // The last syllable fills no further than the song lasts.
    const double durationSeconds = m_player.duration();
    const std::optional<double> songEndMs =
        durationSeconds > 0 ? std::optional(displayTime(durationSeconds, m_theOffset, m_correct)) : std::nullopt;
    m_shown = stopped ? SungPoint{} : m_progress.at(displayMs, songEndMs);
    const double widthPx = m_sink.showSung(m_shown);

    if (state != media::kPlaying) return;  // woken again by a change
    // Display milliseconds per wall millisecond: the loop's seconds run at rate(), and a
    // loop second is TheOffset display milliseconds.
    const double pace = m_clock.rate() * m_theOffset / 1000.0;
    if (!position || !(pace > 0) || !std::isfinite(pace)) {
        schedule(kUnreadableRetryMs);
        return;
    }
    if (m_shown.moving()) {
        const double remainingMs = (1.0 - m_shown.fraction) * m_shown.durationMs / pace;
        const double perPixelMs = widthPx > 0 ? m_shown.durationMs / pace / widthPx : remainingMs;
        const double stepMs = std::max<double>(kFrameMs, perPixelMs);
        // The last step lands where the colour stops, so that it shows full, unless the next
        // syllable begins there: the highlight's wake shows that one then, and this one full.
        const bool nextFollows =
            m_shown.nextStartMs && (*m_shown.nextStartMs - displayMs) / pace <= remainingMs + kFrameMs / 2.0;
        schedule(nextFollows ? stepMs : std::min(stepMs, remainingMs));
    } else if (m_shown.nextStartMs) {
        // A little after the highlight's own shot, whose selection wakes this driver, so that
        // the two changes of the box make one repaint.
        schedule((*m_shown.nextStartMs - displayMs) / pace + kAfterHighlightMs);
    }
}

}  // namespace syllabeat::player
