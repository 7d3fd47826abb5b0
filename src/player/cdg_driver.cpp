#include "cdg_driver.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "media/media_player.h"
#include "ui/cdg_view.h"

namespace syllabeat::player {

CdgDriver::CdgDriver(media::MediaPlayer& player, QObject* parent) : QObject(parent), m_player(player) {
    m_timer.setSingleShot(true);
    // A packet's time is 3.3 ms; a coarse timer could move a draw by 5 % of its wait.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CdgDriver::tick);
    connect(&m_player, &media::MediaPlayer::playStateChanged, this, [this](int) { wake(); });
    connect(&m_player, &media::MediaPlayer::positionChange, this, [this](double, double) { wake(); });
}

CdgDriver::~CdgDriver() = default;

void CdgDriver::setGraphics(std::unique_ptr<media::CdgGraphics> graphics) {
    m_graphics = std::move(graphics);
    if (m_graphics) {
        // A new song's first picture replaces whatever the last one left.
        m_graphics->advanceTo(0.0);
        for (ui::CdgView* view : m_views) view->setPicture(m_graphics->picture());
    }
    wake();
}

std::unique_ptr<media::CdgGraphics> CdgDriver::takeGraphics() {
    std::unique_ptr<media::CdgGraphics> graphics = std::move(m_graphics);
    setGraphics(nullptr);
    return graphics;
}

void CdgDriver::addView(ui::CdgView* view) {
    m_views.push_back(view);
    if (m_graphics) view->setPicture(m_graphics->picture());
}

void CdgDriver::wake() {
    if (m_halted) return;
    m_timer.stop();
    tick();
}

void CdgDriver::halt() {
    m_halted = true;
    m_timer.stop();
}

int CdgDriver::refreshMs() const {
    const QScreen* screen = m_views.empty() || m_views.front()->screen() == nullptr ? QGuiApplication::primaryScreen()
                                                                                    : m_views.front()->screen();
    const double hz = screen != nullptr && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    return std::max(1, int(std::floor(1000.0 / hz)));
}

void CdgDriver::tick() {
    if (m_halted || !m_graphics) return;
    ++m_ticks;
    const double position = m_player.position();
    if (m_graphics->advanceTo(position)) {
        ++m_draws;
        for (ui::CdgView* view : m_views) view->setPicture(m_graphics->picture());
    }
    if (m_player.playState() != media::kPlaying) return;  // woken again by a change
    const double rate = m_player.rate() > 0 ? m_player.rate() : 1.0;
    const std::optional<double> next = m_graphics->nextDrawAfter(position);
    double waitMs = kMaxSleepMs;
    if (next) waitMs = std::min(waitMs, (*next - position) * 1000.0 / rate);
    // The packets that fall due before the next refresh make one picture.
    waitMs = std::max<double>(waitMs, refreshMs());
    m_timer.start(int(std::ceil(waitMs)));
}

}  // namespace syllabeat::player
