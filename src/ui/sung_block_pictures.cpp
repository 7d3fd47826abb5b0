#include "ui/sung_block_pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace syllabeat::ui {

namespace {

// A colour the pictures can be keyed on and copied over: solid and opaque, or no brush.
std::optional<QRgb> plainColour(const QBrush& brush) {
    if (brush.style() == Qt::NoBrush) return QRgb(0);
    if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255) return std::nullopt;
    return brush.color().rgba();
}

// The whole block sung: the sung part reaches past its end.
SungSpan allSung(const QTextBlock& block) {
    const int end = block.position() + block.length();
    return {end, end, 0.0};
}

}  // namespace

std::optional<SungBlockPictures::Key> SungBlockPictures::keyOf(const QPainter& painter, const VisibleBlocks& view,
                                                               const BlockPlace& place, const BlockLook& look) {
    const QTextBlock& block = place.block;
    const std::optional<QRgb> background = plainColour(look.background);
    if (!background || *background == 0 || block.blockFormat().background().style() != Qt::NoBrush) return std::nullopt;
    Key key;
    key.block = block.blockNumber();
    key.revision = block.revision();
    key.lines = block.layout()->lineCount();
    key.height = block.document()->documentLayout()->blockBoundingRect(block).height();
    key.width = view.viewport.right() + 1;
    key.originX = place.origin.x();
    key.fractionY = place.origin.y() - std::floor(place.origin.y());
    key.pixelRatio = painter.device()->devicePixelRatioF();
    // Text drawn into a picture of the screen's own format gives the screen's pixels.
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const QImage* screen =
        target && target->devType() == QInternal::Image ? static_cast<const QImage*>(target) : nullptr;
    key.format = screen ? screen->format() : QImage::Format_ARGB32_Premultiplied;
    key.background = *background;
    key.text = look.text.rgba();
    key.sungText = look.colours.text.rgba();
    key.sungLight = look.colours.light.rgba();
    const int caret = look.caretPosition - block.position();
    if (look.caretWidth > 0 && caret >= 0 && caret < block.length()) {
        key.caretPosition = caret;
        key.caretWidth = look.caretWidth;
    }
    for (const QAbstractTextDocumentLayout::Selection& selection : look.selections) {
        const int from = std::max(selection.cursor.selectionStart() - block.position(), 0);
        const int to = std::min(selection.cursor.selectionEnd() - block.position(), block.length());
        if (to <= from) continue;
        const std::optional<QRgb> fill = plainColour(selection.format.background());
        const std::optional<QRgb> ink = plainColour(selection.format.foreground());
        if (!fill || !ink) return std::nullopt;
        key.selections.insert(key.selections.end(), {QRgb(from), QRgb(to), *fill, *ink});
    }
    if (look.singers != nullptr) {
        for (const SingerStretch& stretch : *look.singers) {
            const int from = std::max(stretch.start - block.position(), 0);
            const int to = std::min(stretch.end - block.position(), block.length());
            if (to <= from) continue;
            key.singers.insert(key.singers.end(),
                               {QRgb(from), QRgb(to), stretch.colours.text.rgba(), stretch.colours.light.rgba()});
        }
    }
    return key;
}

void SungBlockPictures::draw(const Key& key, const VisibleBlocks& view, const BlockPlace& place,
                             const BlockLook& look) {
    const int height = static_cast<int>(std::ceil(key.fractionY + key.height));
    const QRect rows(0, 0, key.width, height);
    // The block as the view draws it, moved up to the pixel row its top is in.
    const QPointF origin(place.origin.x(), key.fractionY);
    const VisibleBlocks local{place.block, origin, QRect(view.viewport.left(), 0, view.viewport.width(), height)};
    const BlockPlace localPlace{place.block, origin};
    for (QImage* picture : {&m_unsung, &m_sung}) {
        const QSize pixels(static_cast<int>(std::ceil(key.width * key.pixelRatio)),
                           static_cast<int>(std::ceil(height * key.pixelRatio)));
        if (picture->size() != pixels || picture->format() != key.format) *picture = QImage(pixels, key.format);
        picture->setDevicePixelRatio(key.pixelRatio);
        QPainter painter(picture);
        const SungSpan sung = picture == &m_sung ? allSung(place.block) : SungSpan{};
        paintBlock(painter, local, localPlace, sung, rows, look);
    }
    m_key = key;
    ++m_drawings;
}

void SungBlockPictures::paint(QPainter& painter, const VisibleBlocks& view, const BlockPlace& place,
                              const SungSpan& sung, const QRect& area, const BlockLook& look) {
    const std::optional<Key> key = keyOf(painter, view, place, look);
    if (!key) {
        paintBlock(painter, view, place, sung, area, look);
        return;
    }
    if (m_key != key) draw(*key, view, place, look);
    const int top = static_cast<int>(std::floor(place.origin.y()));
    const QRegion sungRegion = blockSungArea(view, place, sung) & area;
    const auto copy = [&](const QRegion& region, const QImage& picture) {
        for (const QRect& rect : region) {
            const QRectF source(rect.x() * key->pixelRatio, (rect.y() - top) * key->pixelRatio,
                                rect.width() * key->pixelRatio, rect.height() * key->pixelRatio);
            painter.drawImage(QRectF(rect), picture, source);
        }
    };
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    copy(QRegion(area) - sungRegion, m_unsung);
    copy(sungRegion, m_sung);
    painter.restore();
}

void SungBlockPictures::clear() {
    m_key.reset();
    m_unsung = QImage();
    m_sung = QImage();
}

}  // namespace syllabeat::ui
