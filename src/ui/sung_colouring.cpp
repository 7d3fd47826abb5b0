#include "sung_colouring.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextBoundaryFinder>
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

using Cluster = SungPlaces::Cluster;
using Piece = SungPlaces::Piece;

// Where a line shows the characters [from, to) of its block. The glyph runs hold each
// character's place whatever the direction of its run; the cursor's x is ambiguous where two
// directions meet, so it is asked only for text without glyphs.
Cluster placeOf(const QTextLine& line, int from, int to) {
    Cluster place{kWhole, kNone, false};
    for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
        const QRectF bounds = run.boundingRect();
        place.left = std::min(place.left, bounds.left());
        place.right = std::max(place.right, bounds.right());
        place.rightToLeft = run.isRightToLeft();
    }
    if (place.left > place.right) {
        const double a = line.cursorToX(from);
        const double b = line.cursorToX(to);
        place = {std::min(a, b), std::max(a, b), b < a};
    }
    return place;
}

// The places of the line's characters [from, to), one run of a direction each: the pixels
// they cover, which for a line of mixed directions need not be side by side.
std::vector<Cluster> placesOf(const QTextLine& line, int from, int to) {
    std::vector<Cluster> places;
    for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
        const QRectF bounds = run.boundingRect();
        places.push_back({bounds.left(), bounds.right(), run.isRightToLeft()});
    }
    if (places.empty() && from < to) places.push_back(placeOf(line, from, to));
    return places;
}

std::vector<Piece> piecesOf(const QTextDocument& document, int start, int end) {
    std::vector<Piece> pieces;
    if (end <= start) return pieces;
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const QTextLayout* layout = laidOut(block);
        // A wipe edge never falls inside a cluster's characters: an accent is drawn with its
        // letter, a conjunct or an emoji sequence whole, so the fill steps over clusters and
        // clips one only at an x between its edges.
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, block.text());
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineStart = block.position() + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            const int from = std::max(start, lineStart) - block.position();
            const int to = std::min(end, lineEnd) - block.position();
            if (from >= to) continue;
            Piece piece{block.blockNumber(), i, {}};
            clusters.setPosition(from);
            for (int at = from; at < to;) {
                const int next = clusters.toNextBoundary();
                const int until = next < 0 ? to : std::min(next, to);
                piece.clusters.push_back(placeOf(line, at, until));
                piece.width += piece.clusters.back().right - piece.clusters.back().left;
                at = until;
            }
            pieces.push_back(std::move(piece));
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

// The span's pieces, kept by the view if it keeps them.
std::vector<Piece> unfilledPieces(const QTextDocument& document, const SungSpan& sung, SungPlaces* places) {
    if (places != nullptr) return places->pieces(document, sung.start, sung.end);
    return piecesOf(document, sung.start, sung.end);
}

std::vector<Piece> filledPieces(const QTextDocument& document, const SungSpan& sung, SungPlaces* places) {
    return filled(unfilledPieces(document, sung, places), sung.fraction);
}

// A stretch of a line's x that is sung, in the block layout's x (kNone and kWhole reach the
// view's edges).
struct Stretch {
    double left;
    double right;
};

// The sung part of a piece: its clusters in reading order, each filled from the edge its
// text starts at, the right one for right-to-left text.
void addFill(const Piece& piece, std::vector<Stretch>& stretches) {
    double left = piece.fill;
    for (const Cluster& c : piece.clusters) {
        if (left <= 0) break;
        const double fill = std::min(left, c.right - c.left);
        left -= fill;
        stretches.push_back(c.rightToLeft ? Stretch{c.right - fill, c.right} : Stretch{c.left, c.left + fill});
    }
}

// What of the line is sung, in the block layout's x. A stretch that reaches an end of the
// line's text goes on to the view's edge, as the whole line's does, so that a glyph reaching
// past its advance is never cut there.
std::vector<Stretch> sungStretches(const QTextBlock& block, int lineIndex, const QTextLine& line, const SungSpan& sung,
                                   const std::vector<Piece>& pieces, SungPlaces* places) {
    const int lineStart = block.position() + line.textStart();
    const int lineEnd = lineStart + line.textLength();
    if (lineStart < sung.start && lineEnd <= sung.start) return {{kNone, kWhole}};
    std::vector<Stretch> stretches;
    if (lineStart < sung.start && sung.start < lineEnd) {
        const int to = sung.start - block.position();
        std::vector<Cluster> measured;
        if (places == nullptr) measured = placesOf(line, line.textStart(), to);
        for (const Cluster& c : places != nullptr ? places->lead(block, lineIndex, to) : measured)
            stretches.push_back({c.left, c.right});
    }
    for (const Piece& p : pieces) {
        if (p.blockNumber == block.blockNumber() && p.line == lineIndex) addFill(p, stretches);
    }
    if (stretches.empty()) return stretches;
    const QRectF text = line.naturalTextRect();
    for (Stretch& s : stretches) {
        if (s.left <= text.left() + 0.5) s.left = kNone;
        if (s.right >= text.right() - 0.5) s.right = kWhole;
    }
    return stretches;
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

// The viewport column of a layout x, whole pixels within the viewport.
int columnOf(const VisibleBlocks& view, const QPointF& origin, double x) {
    const int left = view.viewport.left();
    const int right = view.viewport.right() + 1;
    if (x == kNone) return left;
    if (x == kWhole) return right;
    return std::clamp(static_cast<int>(std::lround(origin.x() + x)), left, right);
}

// The line's sung pixels.
QRegion lineRegion(const VisibleBlocks& view, const QPointF& origin, const QTextLine& line,
                   const std::vector<Stretch>& stretches) {
    QRegion region;
    const int top = static_cast<int>(std::lround(origin.y() + line.y()));
    const int bottom = static_cast<int>(std::lround(origin.y() + line.y() + line.height()));
    for (const Stretch& s : stretches) {
        const int from = columnOf(view, origin, s.left);
        const int to = columnOf(view, origin, s.right);
        if (to > from) region += QRect(from, top, to - from, bottom - top);
    }
    return region;
}

QRegion lineSungRegion(const VisibleBlocks& view, const QTextBlock& block, const QPointF& origin, int lineIndex,
                       const QTextLine& line, const SungSpan& sung, const std::vector<Piece>& pieces) {
    return lineRegion(view, origin, line, sungStretches(block, lineIndex, line, sung, pieces, view.places));
}

double luminance(const QColor& colour) {
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The pixels of the span's own lines that change between two fills of the same span: all
// that changes while one syllable fills, found without visiting the other lines.
QRegion fillChange(const VisibleBlocks& view, const SungSpan& before, const SungSpan& after,
                   const std::vector<Piece>& piecesBefore, const std::vector<Piece>& piecesAfter) {
    QRegion changed;
    if (piecesAfter.empty()) return changed;
    forEachVisibleBlock(view, piecesAfter.back().blockNumber, [&](const QTextBlock& block, const QPointF& origin) {
        const QTextLayout* layout = block.layout();
        for (const Piece& piece : piecesAfter) {
            if (piece.blockNumber != block.blockNumber() || piece.line >= layout->lineCount()) continue;
            const QTextLine line = layout->lineAt(piece.line);
            changed += lineSungRegion(view, block, origin, piece.line, line, before, piecesBefore) ^
                       lineSungRegion(view, block, origin, piece.line, line, after, piecesAfter);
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
        const std::vector<Piece> pieces = unfilledPieces(document, after, view.places);
        return fillChange(view, before, after, filled(pieces, before.fraction), filled(pieces, after.fraction));
    }
    const std::vector<Piece> piecesBefore = filledPieces(document, before, view.places);
    const std::vector<Piece> piecesAfter = filledPieces(document, after, view.places);
    forEachVisibleLine(view, [&](const QTextBlock& block, const QPointF& origin, int i, const QTextLine& line) {
        changed += lineSungRegion(view, block, origin, i, line, before, piecesBefore) ^
                   lineSungRegion(view, block, origin, i, line, after, piecesAfter);
    });
    return changed & view.viewport;
}

QRegion sungArea(const VisibleBlocks& view, const SungSpan& sung) {
    QRegion area;
    if (!view.first.isValid()) return area;
    const std::vector<Piece> pieces = filledPieces(*view.first.document(), sung, view.places);
    forEachVisibleLine(view, [&](const QTextBlock& block, const QPointF& origin, int i, const QTextLine& line) {
        area += lineSungRegion(view, block, origin, i, line, sung, pieces);
    });
    return area & view.viewport;
}

namespace {

// The block's sung pixels.
QRegion blockSungRegion(const VisibleBlocks& view, const QTextBlock& block, const QPointF& blockOrigin,
                        const SungSpan& sung, const std::vector<Piece>& pieces) {
    const QTextLayout* layout = block.layout();
    const QPointF layoutOrigin = blockOrigin + layout->position();
    QRegion region;
    for (int i = 0; i < layout->lineCount(); ++i)
        region += lineSungRegion(view, block, layoutOrigin, i, layout->lineAt(i), sung, pieces);
    return region;
}

// The formats the view draws this block's text with over the document's own: its
// selections; with `sung` set, for the text sung: the singers' stretches in their sung
// colours, and the selections' text in whichever sung colour of theirs reads better on the
// selection's background.
QList<QTextLayout::FormatRange> blockRanges(const QTextBlock& block, const BlockLook& look, bool sung) {
    QList<QTextLayout::FormatRange> ranges;
    const int blockStart = block.position();
    const int blockLength = block.length();
    if (sung && look.singers != nullptr) {
        for (const SingerStretch& stretch : *look.singers) {
            if (stretch.start >= blockStart + blockLength) break;
            const int from = std::max(stretch.start - blockStart, 0);
            const int to = std::min(stretch.end - blockStart, blockLength);
            if (to <= from) continue;
            QTextLayout::FormatRange range;
            range.start = from;
            range.length = to - from;
            range.format.setForeground(stretch.colours.text);
            ranges.append(range);
        }
    }
    const QBrush& background = look.background;
    for (const QAbstractTextDocumentLayout::Selection& selection : look.selections) {
        const int from = selection.cursor.selectionStart() - blockStart;
        const int to = selection.cursor.selectionEnd() - blockStart;
        if (to <= 0 || from >= blockLength || to <= from) continue;
        QTextLayout::FormatRange range;
        range.start = std::max(0, from);
        range.length = std::min(blockLength, to) - range.start;
        range.format = selection.format;
        if (sung) {
            const SungColours* sungText = &sungColoursAt(look, selection.cursor.selectionStart());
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

const SungColours& sungColoursAt(const BlockLook& look, int position) {
    if (look.singers == nullptr || look.singers->empty()) return look.colours;
    const auto after = std::upper_bound(look.singers->begin(), look.singers->end(), position,
                                        [](int at, const SingerStretch& s) { return at < s.start; });
    if (after == look.singers->begin()) return look.colours;
    const SingerStretch& stretch = *(after - 1);
    return position < stretch.end ? stretch.colours : look.colours;
}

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
    return blockSungRegion(view, place.block, place.origin, sung,
                           filledPieces(*place.block.document(), sung, view.places));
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
        layout->draw(&painter, place.origin, blockRanges(place.block, look, false), area);
        painter.restore();
    }
    if (!sungRegion.isEmpty()) {
        drawSungPart(painter, layout, place.origin, sungRegion, blockRanges(place.block, look, true), look.background,
                     look.colours.text);
    }
    drawCaret(painter, place.block, place.origin, look);
}

void paintSung(QPainter& painter, const VisibleBlocks& view, const SungSpan& sung, const QRect& area,
               const BlockLook& look) {
    if (!view.first.isValid()) return;
    const std::vector<Piece> pieces = filledPieces(*view.first.document(), sung, view.places);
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
        drawSungPart(painter, block.layout(), blockOrigin, region, blockRanges(block, look, true), look.background,
                     look.colours.text);
        drawCaret(painter, block, blockOrigin, look);  // the sung part's background covered it
    }
}

double textWidth(const QTextDocument& document, int start, int end, SungPlaces* places) {
    double width = 0;
    for (const Piece& p : unfilledPieces(document, {start, end, 0.0}, places)) width += p.width;
    return width;
}

SungPlaces::Stamp SungPlaces::stampOf(const QTextBlock& block) {
    if (!block.isValid()) return {};
    const QTextLayout* layout = laidOut(block);
    const int lines = layout->lineCount();
    return {block.document(),
            block.blockNumber(),
            block.revision(),
            lines,
            lines > 0 ? layout->lineAt(0).width() : 0.0,
            block.document()->documentLayout()->blockBoundingRect(block).height()};
}

const std::vector<SungPlaces::Piece>& SungPlaces::pieces(const QTextDocument& document, int start, int end) {
    const Stamp stamp = stampOf(document.findBlock(start));
    if (m_piecesStamp != stamp || m_start != start || m_end != end) {
        m_pieces = piecesOf(document, start, end);
        m_piecesStamp = stamp;
        m_start = start;
        m_end = end;
        ++m_measurings;
    }
    return m_pieces;
}

const std::vector<SungPlaces::Cluster>& SungPlaces::lead(const QTextBlock& block, int line, int to) {
    const Stamp stamp = stampOf(block);
    if (m_leadStamp != stamp || m_leadLine != line || m_leadTo != to) {
        const QTextLine shown = block.layout()->lineAt(line);
        m_lead = placesOf(shown, shown.textStart(), to);
        m_leadStamp = stamp;
        m_leadLine = line;
        m_leadTo = to;
        ++m_measurings;
    }
    return m_lead;
}

void SungPlaces::clear() {
    m_piecesStamp.reset();
    m_pieces.clear();
    m_leadStamp.reset();
    m_lead.clear();
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace syllabeat::ui
