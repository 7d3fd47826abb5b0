#include "sung_colouring.h"

#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace syllabeat::ui {

namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();
constexpr double kWhole = std::numeric_limits<double>::infinity();

QTextLayout* laidOut(const QTextBlock& block) {
    // The plain text layout lays blocks out when they are first asked for.
    (void)block.document()->documentLayout()->blockBoundingRect(block);
    return block.layout();
}

// One line's share of the text being sung, in the block layout's x.
struct Piece {
    int blockNumber;
    int line;
    double x;
    double width;
    double fill = 0;  // how much of it is sung
};

std::vector<Piece> piecesOf(const QTextDocument& document, int start, int end) {
    std::vector<Piece> pieces;
    if (end <= start) return pieces;
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const QTextLayout* layout = laidOut(block);
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineStart = block.position() + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            const int from = std::max(start, lineStart);
            const int to = std::min(end, lineEnd);
            if (from >= to) continue;
            const double x = line.cursorToX(from - block.position());
            const double right = line.cursorToX(to - block.position());
            pieces.push_back({block.blockNumber(), i, std::min(x, right), std::abs(right - x)});
        }
    }
    return pieces;
}

// The share of each piece that is sung: the fraction of their whole width, filled in reading
// order.
std::vector<Piece> filled(std::vector<Piece> pieces, double fraction) {
    double total = 0;
    for (const Piece& p : pieces) total += p.width;
    double left = std::clamp(fraction, 0.0, 1.0) * total;
    for (Piece& p : pieces) {
        p.fill = std::clamp(left, 0.0, p.width);
        left -= p.fill;
    }
    return pieces;
}

std::vector<Piece> filledPieces(const QTextDocument& document, const SungSpan& sung) {
    return filled(piecesOf(document, sung.start, sung.end), sung.fraction);
}

// How far from the left the line is sung, in the block layout's x: kWhole, kNone or an x.
double sungExtent(const QTextBlock& block, int lineIndex, const QTextLine& line, const SungSpan& sung,
                  const std::vector<Piece>& pieces) {
    const int lineStart = block.position() + line.textStart();
    const int lineEnd = lineStart + line.textLength();
    if (lineStart < sung.start && lineEnd <= sung.start) return kWhole;
    for (const Piece& p : pieces) {
        if (p.blockNumber == block.blockNumber() && p.line == lineIndex) return p.x + p.fill;
    }
    if (lineStart < sung.start && sung.start < lineEnd) return line.cursorToX(sung.start - block.position());
    return kNone;
}

// Calls visit(block, layout origin) for each visible block the viewport reaches, from the
// view's first up to lastBlock.
template <typename Visit>
void forEachVisibleBlock(const VisibleBlocks& view, int lastBlock, Visit&& visit) {
    if (!view.first.isValid()) return;
    const QAbstractTextDocumentLayout* documentLayout = view.first.document()->documentLayout();
    QPointF origin = view.firstOrigin;
    for (QTextBlock block = view.first; block.isValid() && block.blockNumber() <= lastBlock; block = block.next()) {
        if (origin.y() > view.viewport.bottom()) break;
        const QRectF bounds = documentLayout->blockBoundingRect(block);
        if (block.isVisible()) visit(block, origin + block.layout()->position());
        origin.ry() += bounds.height();
    }
}

// Calls visit(block, layout origin, line index, line) for each line of the visible blocks.
template <typename Visit>
void forEachVisibleLine(const VisibleBlocks& view, Visit&& visit) {
    forEachVisibleBlock(view, std::numeric_limits<int>::max(), [&](const QTextBlock& block, const QPointF& origin) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) visit(block, origin, i, layout->lineAt(i));
    });
}

// The line's pixel rows, and its extent as a viewport column (the first column not sung).
struct LineSpan {
    int top;
    int bottom;  // exclusive
    int sungTo;
};

LineSpan lineSpan(const VisibleBlocks& view, const QPointF& origin, const QTextLine& line, double extent) {
    LineSpan span;
    span.top = static_cast<int>(std::lround(origin.y() + line.y()));
    span.bottom = static_cast<int>(std::lround(origin.y() + line.y() + line.height()));
    const int left = view.viewport.left();
    const int right = view.viewport.right() + 1;
    if (extent == kNone)
        span.sungTo = left;
    else if (extent == kWhole)
        span.sungTo = right;
    else
        span.sungTo = std::clamp(static_cast<int>(std::lround(origin.x() + extent)), left, right);
    return span;
}

// The pixels of a line whose colour differs between two sung extents of it (empty when none).
QRect changedStrip(const LineSpan& was, const LineSpan& now) {
    const int from = std::min(was.sungTo, now.sungTo);
    const int to = std::max(was.sungTo, now.sungTo);
    return QRect(from, now.top, to - from, now.bottom - now.top);
}

// The sung part of a line, from the view's left edge (empty when nothing of it is sung).
QRect sungRow(const LineSpan& span, int left) {
    return QRect(left, span.top, std::max(0, span.sungTo - left), span.bottom - span.top);
}

double luminance(const QColor& colour) {
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The strips of the span's own lines between two fills of the same span: all that changes
// while one syllable fills, found without visiting the other lines.
QRegion fillChange(const VisibleBlocks& view, const std::vector<Piece>& before, const std::vector<Piece>& after) {
    QRegion changed;
    if (after.empty()) return changed;
    forEachVisibleBlock(view, after.back().blockNumber, [&](const QTextBlock& block, const QPointF& origin) {
        const QTextLayout* layout = block.layout();
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i].blockNumber != block.blockNumber() || after[i].line >= layout->lineCount()) continue;
            const QTextLine line = layout->lineAt(after[i].line);
            const LineSpan was = lineSpan(view, origin, line, before[i].x + before[i].fill);
            const LineSpan now = lineSpan(view, origin, line, after[i].x + after[i].fill);
            changed += changedStrip(was, now);
        }
    });
    return changed & view.viewport;
}

}  // namespace

QRegion sungChange(const VisibleBlocks& view, const SungSpan& before, const SungSpan& after) {
    QRegion changed;
    if (before == after || !view.first.isValid()) return changed;
    const QTextDocument& document = *view.first.document();
    if (before.start == after.start && before.end == after.end) {
        const std::vector<Piece> pieces = piecesOf(document, after.start, after.end);
        return fillChange(view, filled(pieces, before.fraction), filled(pieces, after.fraction));
    }
    const std::vector<Piece> piecesBefore = filledPieces(document, before);
    const std::vector<Piece> piecesAfter = filledPieces(document, after);
    forEachVisibleLine(view, [&](const QTextBlock& block, const QPointF& origin, int i, const QTextLine& line) {
        const LineSpan was = lineSpan(view, origin, line, sungExtent(block, i, line, before, piecesBefore));
        const LineSpan now = lineSpan(view, origin, line, sungExtent(block, i, line, after, piecesAfter));
        changed += changedStrip(was, now);
    });
    return changed & view.viewport;
}

QRegion sungArea(const VisibleBlocks& view, const SungSpan& sung) {
    QRegion area;
    if (!view.first.isValid()) return area;
    const std::vector<Piece> pieces = filledPieces(*view.first.document(), sung);
    const int left = view.viewport.left();
    forEachVisibleLine(view, [&](const QTextBlock& block, const QPointF& origin, int i, const QTextLine& line) {
        const LineSpan span = lineSpan(view, origin, line, sungExtent(block, i, line, sung, pieces));
        area += sungRow(span, left);
    });
    return area & view.viewport;
}

namespace {

// The block's sung pixels.
QRegion blockSungRegion(const VisibleBlocks& view, const QTextBlock& block, const QPointF& blockOrigin,
                        const SungSpan& sung, const std::vector<Piece>& pieces) {
    const QTextLayout* layout = block.layout();
    const QPointF layoutOrigin = blockOrigin + layout->position();
    const int left = view.viewport.left();
    QRegion region;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const LineSpan span = lineSpan(view, layoutOrigin, line, sungExtent(block, i, line, sung, pieces));
        region += sungRow(span, left);
    }
    return region;
}

// The view's selections on this block; with `sungText` set, their text in whichever sung
// colour reads better on their background.
QList<QTextLayout::FormatRange> blockSelections(const QTextBlock& block,
                                                const QList<QAbstractTextDocumentLayout::Selection>& selections,
                                                const QBrush& background, const SungColours* sungText) {
    QList<QTextLayout::FormatRange> ranges;
    const int blockStart = block.position();
    const int blockLength = block.length();
    for (const QAbstractTextDocumentLayout::Selection& selection : selections) {
        const int from = selection.cursor.selectionStart() - blockStart;
        const int to = selection.cursor.selectionEnd() - blockStart;
        if (to <= 0 || from >= blockLength || to <= from) continue;
        QTextLayout::FormatRange range;
        range.start = std::max(0, from);
        range.length = std::min(blockLength, to) - range.start;
        range.format = selection.format;
        if (sungText != nullptr) {
            const QColor behind = selection.format.background().style() != Qt::NoBrush
                                      ? selection.format.background().color()
                                      : background.color();
            range.format.setForeground(contrastRatio(sungText->text, behind) >= contrastRatio(sungText->light, behind)
                                           ? sungText->text
                                           : sungText->light);
        }
        ranges.append(range);
    }
    return ranges;
}

void drawSungPart(QPainter& painter, QTextLayout* layout, const QPointF& blockOrigin, const QRegion& region,
                  const QList<QTextLayout::FormatRange>& ranges, const QBrush& background, const QColor& text) {
    painter.save();
    painter.setClipRegion(region, Qt::IntersectClip);
    for (const QRect& rect : region) painter.fillRect(rect, background);
    painter.setPen(text);
    layout->draw(&painter, blockOrigin, ranges, region.boundingRect());
    painter.restore();
}

// The caret, where the view draws it.
void drawCaret(QPainter& painter, const QTextBlock& block, const QPointF& blockOrigin, const BlockLook& look) {
    const int caret = look.caretPosition - block.position();
    if (look.caretWidth <= 0 || caret < 0 || caret >= block.length()) return;
    painter.setPen(look.text);
    block.layout()->drawCursor(&painter, blockOrigin, caret, look.caretWidth);
}

}  // namespace

std::optional<BlockPlace> blockHolding(const VisibleBlocks& view, const QRect& area) {
    if (!view.first.isValid()) return std::nullopt;
    const QAbstractTextDocumentLayout* documentLayout = view.first.document()->documentLayout();
    QPointF origin = view.firstOrigin;
    for (QTextBlock block = view.first; block.isValid(); block = block.next()) {
        if (origin.y() > area.top()) break;
        const double height = documentLayout->blockBoundingRect(block).height();
        if (block.isVisible() && area.top() >= origin.y() && area.bottom() + 1 <= origin.y() + height)
            return BlockPlace{block, origin};
        origin.ry() += height;
    }
    return std::nullopt;
}

QRegion blockSungArea(const VisibleBlocks& view, const BlockPlace& place, const SungSpan& sung) {
    return blockSungRegion(view, place.block, place.origin, sung, filledPieces(*place.block.document(), sung));
}

void paintBlock(QPainter& painter, const VisibleBlocks& view, const BlockPlace& place, const SungSpan& sung,
                const QRect& area, const BlockLook& look) {
    QTextLayout* layout = place.block.layout();
    painter.setClipRect(area);
    painter.fillRect(area, look.background);
    const QBrush blockBackground = place.block.blockFormat().background();
    if (blockBackground.style() != Qt::NoBrush) painter.fillRect(area, blockBackground);
    const QRegion sungRegion = blockSungArea(view, place, sung) & area;
    const QRegion unsungRegion = QRegion(area) - sungRegion;
    if (!unsungRegion.isEmpty()) {
        painter.save();
        painter.setClipRegion(unsungRegion, Qt::IntersectClip);
        painter.setPen(look.text);
        layout->draw(&painter, place.origin, blockSelections(place.block, look.selections, look.background, nullptr),
                     area);
        painter.restore();
    }
    if (!sungRegion.isEmpty()) {
        drawSungPart(painter, layout, place.origin, sungRegion,
                     blockSelections(place.block, look.selections, look.background, &look.colours), look.background,
                     look.colours.text);
    }
    drawCaret(painter, place.block, place.origin, look);
}

void paintSung(QPainter& painter, const VisibleBlocks& view, const SungSpan& sung, const QRect& area,
               const BlockLook& look) {
    if (!view.first.isValid()) return;
    const std::vector<Piece> pieces = filledPieces(*view.first.document(), sung);
    const QAbstractTextDocumentLayout* documentLayout = view.first.document()->documentLayout();
    QPointF origin = view.firstOrigin;
    for (QTextBlock block = view.first; block.isValid(); block = block.next()) {
        if (origin.y() > area.bottom() || block.position() >= std::max(sung.start, sung.end)) break;
        const QRectF bounds = documentLayout->blockBoundingRect(block);
        const QPointF blockOrigin = origin;
        origin.ry() += bounds.height();
        if (!block.isVisible() || blockOrigin.y() + bounds.height() < area.top()) continue;
        const QRegion region = blockSungRegion(view, block, blockOrigin, sung, pieces) & area;
        if (region.isEmpty()) continue;
        drawSungPart(painter, block.layout(), blockOrigin, region,
                     blockSelections(block, look.selections, look.background, &look.colours), look.background,
                     look.colours.text);
        drawCaret(painter, block, blockOrigin, look);  // the sung part's background covered it
    }
}

double textWidth(const QTextDocument& document, int start, int end) {
    double width = 0;
    for (const Piece& p : piecesOf(document, start, end)) width += p.width;
    return width;
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace syllabeat::ui
