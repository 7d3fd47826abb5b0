#include "syllable_preview.h"

#include <algorithm>
#include <cmath>

namespace syllabeat::editor {

namespace {
// Close to the end the timer is set for the rest exactly; before, it wakes now and then to
// see whether the song was paused or moved under it.
constexpr int kLongestWaitMs = 250;
}  // namespace

SyllablePreview::SyllablePreview(media::MediaPlayer& player, QObject* parent) : QObject(parent), m_player(player) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SyllablePreview::check);
    connect(&m_player, &media::MediaPlayer::playStateChanged, this, [this](int state) {
        if (m_running && state != media::kPlaying) finish();
    });
}

media::Outcome SyllablePreview::play(const QString& audioFile, double fromSeconds, double toSeconds) {
    stop();
    if (!std::isfinite(fromSeconds) || !std::isfinite(toSeconds) || toSeconds <= fromSeconds) {
        return media::Outcome::success();  // nothing to hear
    }
    if (m_player.file() != audioFile) {
        if (media::Outcome set = m_player.setFile(audioFile); !set.ok()) return set;
    }
    if (m_player.playState() == media::kPlaying) m_player.pause();
    m_player.setPosition(std::max(0.0, fromSeconds));
    m_end = toSeconds;
    m_running = true;
    if (media::Outcome played = m_player.play(); !played.ok()) {
        m_running = false;
        return played;
    }
    check();
    return media::Outcome::success();
}

void SyllablePreview::stop() {
    if (!m_running) return;
    m_running = false;  // before the pause, whose state change would end it a second time
    m_timer.stop();
    m_player.pause();
    emit finished();
}

void SyllablePreview::check() {
    if (!m_running) return;
    const double left = m_end - m_player.position();
    if (left <= 0.0) {
        stop();
        return;
    }
    const double rate = m_player.rate() > 0.0 ? m_player.rate() : 1.0;
    const int waitMs = static_cast<int>(std::ceil(left * 1000.0 / rate));
    m_timer.start(std::clamp(waitMs, 1, kLongestWaitMs));
}

void SyllablePreview::finish() {
    m_running = false;
    m_timer.stop();
    emit finished();
}

}  // namespace syllabeat::editor
