#include "full_screen_countdown.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "display_time.h"
#include "media/media_player.h"
#include "ui/fonts.h"

namespace syllabeat::player {

namespace {

// The longest wait between two looks at the clock: offset, speed and position changes are
// followed within it.
constexpr int kLongestWaitMs = 250;

const QColor kNavy(0, 0, 128);

QLabel* makeLine(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QString countdownDotsText(int lit) {
    const int shown = std::clamp(lit, 0, kCountdownDots);
    QString text;
    for (int i = 0; i < kCountdownDots; ++i) {
        if (i > 0) text += QStringLiteral("&nbsp;&nbsp;");
        text += i < shown ? QStringLiteral("\u25CF") : QStringLiteral("<span style=\"color:#d8d8c0\">\u25CF</span>");
    }
    return text;
}

FullScreenCountdown::FullScreenCountdown(const media::MediaPlayer& player, const std::int16_t& theOffset,
                                         const double& correct, QWidget* parent)
    : QWidget(parent), m_player(player), m_clock(player, theOffset), m_theOffset(theOffset), m_correct(correct) {
    setObjectName(QStringLiteral("countdown"));
    // Clicks go through to the window below, so a double-click still closes it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    songname = makeLine(this, "countdownSongname");
    artist = makeLine(this, "countdownArtist");
    dots = makeLine(this, "countdownDots");
    dots->setTextFormat(Qt::RichText);
    QPalette navy = palette();
    navy.setColor(QPalette::WindowText, kNavy);
    setPalette(navy);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(songname);
    layout->addWidget(artist);
    layout->addWidget(dots);
    layout->addStretch();
    setAutoFillBackground(true);  // over the lyrics' later lines, in the window's colour
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FullScreenCountdown::refresh);
    // A start, pause or seek changes what is due without the cue's own time coming.
    connect(&m_player, &media::MediaPlayer::playStateChanged, this, [this](int) { refresh(); });
    connect(&m_player, &media::MediaPlayer::positionChange, this, &FullScreenCountdown::refresh);
    hide();
}

void FullScreenCountdown::setSong(const QString& songnameText, const QString& artistText, std::vector<SungLine> lines) {
    songname->setText(songnameText);
    artist->setText(artistText);
    m_lines = std::move(lines);
    refresh();
}

void FullScreenCountdown::setTextPointSize(double points) {
    songname->setFont(ui::windowFont(QStringLiteral("Trebuchet MS"), points * 1.25, true));
    artist->setFont(ui::windowFont(QStringLiteral("Trebuchet MS"), points));
    dots->setFont(ui::windowFont(QStringLiteral("Trebuchet MS"), points * 1.5, true));
}

void FullScreenCountdown::refresh() {
    m_timer.stop();
    const std::optional<double> position = m_clock.positionSeconds();
    if (!position) return;
    const double now = displayTime(*position, m_theOffset, m_correct);
    showCue(fullScreenCueAt(m_lines, now));

    const QWidget* shownIn = window();
    if (m_player.playState() != media::kPlaying || shownIn == nullptr || !shownIn->isVisible()) return;
    const std::optional<double> change = nextCueChangeMs(m_lines, now);
    if (!change) return;
    // Display milliseconds pass TheOffset times the clock's rate faster than wall ones.
    const double pace = m_clock.rate() * m_theOffset / 1000.0;
    const double waitMs = pace > 0 && std::isfinite(pace) ? (*change - now) / pace : kLongestWaitMs;
    m_timer.start(static_cast<int>(std::clamp(std::ceil(waitMs), 1.0, double(kLongestWaitMs))));
}

void FullScreenCountdown::showCue(FullScreenCue cue) {
    if (cue == m_cue && isHidden() != cue.shown()) return;
    m_cue = cue;
    songname->setVisible(cue.songTitle);
    artist->setVisible(cue.songTitle && !artist->text().isEmpty());
    dots->setVisible(cue.dots > 0);
    dots->setText(countdownDotsText(cue.dots));
    dots->setAccessibleName(cue.dots > 0 ? QStringLiteral("The words start in %1").arg(cue.dots) : QString());
    setVisible(cue.shown());
    if (cue.shown()) raise();
    emit cueShown(cue);
}

}  // namespace syllabeat::player
