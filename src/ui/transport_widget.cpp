#include "ui/transport_widget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <cmath>

#include "media/media_player.h"
#include "ui/clock_text.h"
#include "ui/position_slider.h"

namespace syllabeat::ui {

namespace {

int toMs(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
    return static_cast<int>(std::lround(std::min(seconds, 24.0 * 3600.0) * 1000.0));
}

QLabel* timeLabel(const QString& name, const QString& accessibleName, QWidget* parent) {
    auto* label = new QLabel(clockText(0.0), parent);
    label->setObjectName(name);
    label->setAccessibleName(accessibleName);
    // Wide enough for "888:88" so that the slider does not jump while the time grows.
    label->setMinimumWidth(QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("888:88")));
    return label;
}

}  // namespace

TransportWidget::TransportWidget(media::MediaPlayer& player, QWidget* parent) : QWidget(parent), m_player(player) {
    setObjectName(QStringLiteral("wmpPlayer"));
    setAccessibleName(QStringLiteral("Media player"));

    m_elapsed = timeLabel(QStringLiteral("lblElapsed"), QStringLiteral("Elapsed time"), this);
    m_elapsed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total = timeLabel(QStringLiteral("lblTotal"), QStringLiteral("Total time"), this);
    m_total->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_slider = new PositionSlider(this);
    m_slider->setObjectName(QStringLiteral("sliPosition"));
    m_slider->setAccessibleName(QStringLiteral("Playing position"));
    m_slider->setRange(0, 0);
    m_slider->setSingleStep(1000);
    m_slider->setPageStep(10000);
    m_slider->setFocusPolicy(Qt::StrongFocus);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setAccessibleName(QStringLiteral("Player message"));
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_message->setTextFormat(Qt::PlainText);

    // One row: the player window lays its buttons over the lower part of this widget's area,
    // so a message shares the row with the slider, beside it, only while there is one.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(4);
    row->addWidget(m_elapsed);
    row->addWidget(m_slider, 1);
    row->addWidget(m_total);
    row->addWidget(m_message, 2);
    row->addStretch(0);
    row->setAlignment(Qt::AlignTop);
    m_message->hide();
    m_message->installEventFilter(this);  // its width is known only once the row has laid it out

    m_refresh = new QTimer(this);
    m_refresh->setObjectName(QStringLiteral("refreshTimer"));
    m_refresh->setInterval(kRefreshIntervalMs);
    connect(m_refresh, &QTimer::timeout, this, &TransportWidget::refresh);

    connect(&m_player, &media::MediaPlayer::playStateChanged, this, &TransportWidget::followPlayState);
    connect(&m_player, &media::MediaPlayer::positionChange, this, &TransportWidget::refresh);
    connect(&m_player, &media::MediaPlayer::durationChanged, this, &TransportWidget::refreshLater);
    connect(&m_player, &media::MediaPlayer::fileChanged, this, [this](const QString& path) {
        // A file that opened makes an earlier complaint about another one stale.
        if (!path.isEmpty()) showMessage(QString());
        refreshLater();
    });
    connect(&m_player, &media::MediaPlayer::message, this, &TransportWidget::showMessage);

    connect(m_slider, &QSlider::sliderMoved, this, &TransportWidget::showSliderTime);
    connect(m_slider, &QSlider::sliderReleased, this, [this] { requestSeek(m_slider->sliderPosition()); });
    // Keys, the wheel and page clicks move the slider without a press and a release.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction) return;
        if (m_slider->isSliderDown()) return;
        requestSeek(m_slider->sliderPosition());
    });

    followPlayState(m_player.playState());
}

QString TransportWidget::messageText() const { return m_messageText; }

void TransportWidget::followPlayState(int playState) {
    if (playState == media::kPlaying) {
        if (!m_refresh->isActive()) m_refresh->start();
    } else {
        m_refresh->stop();
    }
    refresh();
    // The program rewinds with a write of 0.0 right after stop, which raises nothing; look
    // again once that handler has finished.
    refreshLater();
}

void TransportWidget::refreshLater() { QTimer::singleShot(0, this, &TransportWidget::refresh); }

void TransportWidget::showSongLength(const QString& audioFile, double seconds) {
    m_songFile = audioFile;
    m_songLength = seconds;
    refresh();
}

void TransportWidget::refresh() {
    const int totalMs = toMs(m_player.duration());
    const bool ownFile = m_songFile.isEmpty() || m_player.file() == m_songFile;
    m_total->setText(clockText((ownFile ? totalMs : toMs(m_songLength)) / 1000.0));
    if (m_slider->isSliderDown()) return;  // the user's drag wins until the release
    const int positionMs = std::min(toMs(m_player.position()), totalMs);
    const QSignalBlocker quiet(m_slider);
    m_slider->setRange(0, totalMs);
    m_slider->setValue(positionMs);
    m_elapsed->setText(clockText(positionMs / 1000.0));
}

void TransportWidget::showSliderTime(int valueMs) { m_elapsed->setText(clockText(valueMs / 1000.0)); }

void TransportWidget::requestSeek(int valueMs) {
    if (m_slider->maximum() <= 0) return;  // nothing set, nothing to move in
    const double seconds = valueMs / 1000.0;
    emit seekRequested(seconds);
    m_player.seek(seconds);
    refresh();
}

void TransportWidget::showMessage(const QString& text) {
    m_messageText = text;
    showLine();
}

void TransportWidget::showNote(const QString& text) {
    m_noteText = text;
    showLine();
}

void TransportWidget::showLine() {
    const QString text = lineText();
    m_message->setToolTip(text);
    m_message->setVisible(!text.isEmpty());
    elideMessage();
}

// Long paths must not widen the window: the line shows them shortened, the tool tip whole.
void TransportWidget::elideMessage() {
    m_message->setText(
        m_message->fontMetrics().elidedText(lineText(), Qt::ElideMiddle, std::max(1, m_message->width())));
}

bool TransportWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_message && event->type() == QEvent::Resize) elideMessage();
    return QWidget::eventFilter(watched, event);
}

}  // namespace syllabeat::ui
