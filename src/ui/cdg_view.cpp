/*
 * Keeps the picture twice: as colour indices to compare the next one with, and as an RGB image to
 * paint from. setPicture() converts only the rectangle that changed and asks for a repaint of the
 * widget area over it; paintEvent() draws the image between strips of border colour. Both place
 * the picture through pictureRect(), so the repainted area matches what is drawn.
 */
#include "ui/cdg_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace syllabeat::ui {

namespace {

constexpr int kWidth = media::CdgPicture::kWidth;
constexpr int kHeight = media::CdgPicture::kHeight;

// The smallest rectangle holding every pixel that differs; empty when none does.
QRect changedArea(const media::CdgPicture& before, const media::CdgPicture& after) {
    // With another colour table the same index can mean another colour, so comparing indices is
    // not enough and the whole picture counts as changed.
    if (before.colours != after.colours) return QRect(0, 0, kWidth, kHeight);
    // The edges start inside out, so the first differing pixel sets them; bottom still at -1 means
    // no row differed.
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t* a = before.indices.data() + std::size_t(y) * kWidth;
        const std::uint8_t* b = after.indices.data() + std::size_t(y) * kWidth;
        if (std::equal(a, a + kWidth, b)) continue;
        top = std::min(top, y);
        bottom = y;
        for (int x = 0; x < kWidth; ++x)
            if (a[x] != b[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

CdgView::CdgView(QWidget* parent) : QWidget(parent), m_image(kWidth, kHeight, QImage::Format_RGB32) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_image.fill(m_border);
}

void CdgView::setPicture(const media::CdgPicture& picture) {
    const QRect changed = changedArea(m_picture, picture);
    if (changed.isEmpty()) return;
    m_picture = picture;
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        for (int x = changed.left(); x <= changed.right(); ++x) line[x] = picture.colourAt(x, y);
    }
    const QRgb border = picture.borderColour();
    // The border lies outside the picture, so its new colour needs the whole widget repainted.
    if (border != m_border) {
        m_border = border;
        update();
        return;
    }
    update(widgetRectOf(changed));
}

QRect CdgView::pictureRect() const {
    // The smaller ratio fits both ways: 3.0 across and 2.5 down give 2.5, with the spare width
    // split between left and right.
    const double scale = std::min(double(width()) / kWidth, double(height()) / kHeight);
    const int w = int(kWidth * scale);
    const int h = int(kHeight * scale);
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

QRect CdgView::widgetRectOf(const QRect& area) const {
    const QRect target = pictureRect();
    const double sx = double(target.width()) / kWidth;
    const double sy = double(target.height()) / kHeight;
    // One screen pixel more on each side covers the rounding of the blocks' edges.
    return QRect(target.x() + int(area.x() * sx) - 1, target.y() + int(area.y() * sy) - 1, int(area.width() * sx) + 3,
                 int(area.height() * sy) + 3);
}

void CdgView::paintEvent(QPaintEvent* event) {
    ++m_paints;
    QPainter painter(this);
    const QRect target = pictureRect();
    const QRegion around = QRegion(event->rect()) - QRegion(target);
    for (const QRect& part : around) painter.fillRect(part, QColor::fromRgb(m_border));
    // The painter is clipped to the area being repainted, so drawing the whole image still changes
    // only that part.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, m_image);
}

}  // namespace syllabeat::ui
