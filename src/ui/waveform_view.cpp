#include "ui/waveform_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "media/envelope.h"

namespace syllabeat::ui {

namespace {

// The edited syllable's colour, as its label above shows it.
const QColor kEditedColor(0, 0, 192);
// The onsets' ticks: apart from the lines and the envelope's grey.
const QColor kOnsetColor(192, 96, 0);

}  // namespace

WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

WaveformView::~WaveformView() = default;

void WaveformView::setSpan(double fromSeconds, double toSeconds) {
    m_from = fromSeconds;
    m_to = std::max(toSeconds, fromSeconds + 0.001);
    update();
}

void WaveformView::setEnvelope(std::shared_ptr<const media::Envelope> envelope) {
    m_envelope = std::move(envelope);
    update();
}

void WaveformView::setOnsets(std::shared_ptr<const std::vector<double>> onsetsS) {
    m_onsets = std::move(onsetsS);
    update();
}

std::vector<int> WaveformView::onsetColumns() const {
    std::vector<int> columns;
    if (!m_onsets) return columns;
    const auto first = std::lower_bound(m_onsets->begin(), m_onsets->end(), m_from);
    const auto last = std::upper_bound(first, m_onsets->end(), m_to);
    for (auto onset = first; onset != last; ++onset) {
        const int x = static_cast<int>(std::lround(xAtTime(*onset)));
        if (x >= 0 && x < width()) columns.push_back(x);
    }
    return columns;
}

void WaveformView::setNotice(const QString& text) {
    m_notice = text;
    update();
}

void WaveformView::setCaption(const QString& text) {
    m_caption = text;
    update();
}

void WaveformView::setNeighbours(std::optional<double> beforeSeconds, std::optional<double> afterSeconds) {
    m_before = beforeSeconds;
    m_after = afterSeconds;
    update();
}

void WaveformView::setEditedTime(std::optional<double> seconds) {
    if (seconds == m_edited) return;
    m_edited = seconds;
    update();
}

double WaveformView::xAtTime(double seconds) const { return (seconds - m_from) / (m_to - m_from) * width(); }

double WaveformView::timeAtX(double x) const {
    return m_from + std::clamp(x, 0.0, static_cast<double>(width())) / std::max(width(), 1) * (m_to - m_from);
}

void WaveformView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (m_envelope) {
        // One column a pixel: the lowest and highest sample of the time it covers.
        const double middle = height() / 2.0;
        const double scale = middle - 1.0;
        painter.setPen(palette().color(QPalette::Mid));
        for (int x = 0; x < width(); ++x) {
            const auto [low, high] = m_envelope->range(timeAtX(x), timeAtX(x + 1));
            const int top = static_cast<int>(std::floor(middle - high * scale));
            const int bottom = static_cast<int>(std::ceil(middle - low * scale));
            painter.drawLine(x, top, x, std::max(top, bottom));
        }
    } else {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextWordWrap, m_notice);
    }
    if (m_envelope && !m_caption.isEmpty()) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(rect().adjusted(4, 2, -4, -kTickHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         m_caption);
    }
    painter.setPen(QPen(kOnsetColor, 1));
    for (const int x : onsetColumns()) painter.drawLine(x, height() - kTickHeight, x, height() - 1);
    const QColor neighbour = palette().color(QPalette::Text);
    drawLine(painter, m_before, neighbour, 1);
    drawLine(painter, m_after, neighbour, 1);
    drawLine(painter, m_edited, kEditedColor, 2);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void WaveformView::drawLine(QPainter& painter, std::optional<double> seconds, const QColor& color, int width) const {
    if (!seconds) return;
    const int x = static_cast<int>(std::lround(xAtTime(*seconds)));
    if (x < 0 || x > this->width()) return;
    painter.setPen(QPen(color, width));
    painter.drawLine(x, 0, x, height());
}

void WaveformView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    emit timePicked(timeAtX(event->position().x()));
}

void WaveformView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    emit timePicked(timeAtX(event->position().x()));
}

}  // namespace syllabeat::ui
