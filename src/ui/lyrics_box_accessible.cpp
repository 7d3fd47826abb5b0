/*
 * Presents the lyrics box to assistive technology as a text of rows, characters, selection and
 * attributes. Once the factory is installed, Qt creates the interface for a box and queries it.
 * Offsets here are positions in the box's document, not byte offsets into the lyrics, and run from
 * 0 to characterCount(). The interface keeps no text or selection of its own: answers are read
 * from the box's document, cursor and singer runs. Row queries go through rowAround() and
 * character geometry through viewportRect(), and both have the paragraph laid out first.
 */
#include "ui/lyrics_box_accessible.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "ui/lyrics_box.h"

namespace syllabeat::ui {

namespace {

// Returning null tells Qt that this factory does not serve the class, so it can go on to others.
// The name and the cast are both checked, as the interface later casts its widget to LyricsBox
// without checking.
QAccessibleInterface* lyricsBoxFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(LyricsBox::staticMetaObject.className())) return nullptr;
    auto* box = qobject_cast<LyricsBox*>(object);
    return box != nullptr ? new LyricsBoxAccessible(box) : nullptr;
}

// The block holding the position, laid out (a plain text layout lays blocks out when first
// needed).
QTextBlock laidOutBlock(const QTextDocument& document, int position) {
    // The rectangle is thrown away; the call is made because computing it lays out the paragraph's
    // lines. Without it a paragraph not yet painted could have no lines to look up.
    const QTextBlock block = document.findBlock(position);
    if (block.isValid()) (void)document.documentLayout()->blockBoundingRect(block);
    return block;
}

}  // namespace

void installLyricsBoxAccessibility() {
    // A local static is initialised once, so repeated calls register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&lyricsBoxFactory);
        return true;
    }();
    (void)installed;
}

LyricsBoxAccessible::LyricsBoxAccessible(LyricsBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

LyricsBox* LyricsBoxAccessible::box() const { return static_cast<LyricsBox*>(widget()); }

void* LyricsBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The static_cast moves the pointer to the text interface base. Handing out plain `this` as
    // void* would give callers the wrong address under multiple inheritance.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LyricsBoxAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = box()->isReadOnly();
    s.editable = !s.readOnly;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString LyricsBoxAccessible::text(QAccessible::Text which) const {
    if (which == QAccessible::Value) return box()->toPlainText();
    return QAccessibleWidget::text(which);
}

void LyricsBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = box()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection()) return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

int LyricsBoxAccessible::selectionCount() const { return box()->textCursor().hasSelection() ? 1 : 0; }

void LyricsBoxAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

// The box has one selection, index 0. Clearing it collapses the cursor to the caret's position,
// and the caret stays where it was.
void LyricsBoxAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0) return;
    QTextCursor cursor = box()->textCursor();
    cursor.clearSelection();
    box()->setTextCursor(cursor);
}

// The anchor goes to startOffset and the caret to endOffset, so an end before the start selects
// backwards. Both are clamped, as QTextCursor ignores a position out of range. textCursor() gives
// a copy, so nothing changes in the box until setTextCursor().
void LyricsBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    const int last = characterCount();
    QTextCursor cursor = box()->textCursor();
    cursor.setPosition(std::clamp(startOffset, 0, last));
    cursor.setPosition(std::clamp(endOffset, 0, last), QTextCursor::KeepAnchor);
    box()->setTextCursor(cursor);
}

int LyricsBoxAccessible::cursorPosition() const { return box()->textCursor().position(); }

void LyricsBoxAccessible::setCursorPosition(int position) {
    QTextCursor cursor = box()->textCursor();
    cursor.setPosition(std::clamp(position, 0, characterCount()));
    box()->setTextCursor(cursor);
}

QString LyricsBoxAccessible::text(int startOffset, int endOffset) const {
    const int last = characterCount();
    QTextCursor cursor(box()->document());
    cursor.setPosition(std::clamp(startOffset, 0, last));
    cursor.setPosition(std::clamp(endOffset, 0, last), QTextCursor::KeepAnchor);
    // selectedText() separates paragraphs with U+2029. Swapping it for a newline is one character
    // for one, so offsets into the result still match the document.
    return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// Finds the wrapped row holding the offset, as [start, end) in document positions, and leaves both
// outputs untouched on failure, which lets callers preset -1. For a paragraph at 10 with 12
// characters wrapped after 7, offset 18 is 8 within it, so the row is 17 to 22; as the last row it
// runs to 23 with its break, or stays at 22 if the text ends there.
bool LyricsBoxAccessible::rowAround(int offset, int* start, int* end) const {
    if (offset < 0 || offset > characterCount()) return false;
    const QTextBlock block = laidOutBlock(*box()->document(), offset);
    if (!block.isValid()) return false;
    const QTextLine line = block.layout()->lineForTextPosition(offset - block.position());
    if (!line.isValid()) return false;
    *start = block.position() + line.textStart();
    *end = *start + line.textLength();
    // The last row of a paragraph ends with its break, where there is one.
    if (line.lineNumber() + 1 == block.layout()->lineCount())
        *end = std::min(block.position() + block.length(), characterCount());
    return true;
}

QString LyricsBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                          int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    *startOffset = *endOffset = -1;
    // At the very end the last row is the one the caret is on.
    const int at = offset == characterCount() && offset > 0 ? offset - 1 : offset;
    if (!rowAround(at, startOffset, endOffset)) return {};
    return text(*startOffset, *endOffset);
}

QString LyricsBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                              int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    *startOffset = *endOffset = -1;
    int start = 0, end = 0;
    // The position just before this row's start belongs to the row above; a row starting at 0 has
    // none, and the offsets stay -1.
    if (!rowAround(offset, &start, &end) || start == 0 || !rowAround(start - 1, startOffset, endOffset)) return {};
    return text(*startOffset, *endOffset);
}

QString LyricsBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
    *startOffset = *endOffset = -1;
    int start = 0, end = 0;
    // A row's end is exclusive, so it is also the first position of the next row.
    if (!rowAround(offset, &start, &end) || end >= characterCount() || !rowAround(end, startOffset, endOffset))
        return {};
    return text(*startOffset, *endOffset);
}

// QTextDocument counts a closing paragraph separator even when empty, so one is taken off: "abc"
// counts 4 there and 3 here.
int LyricsBoxAccessible::characterCount() const { return std::max(0, box()->document()->characterCount() - 1); }

QRect LyricsBoxAccessible::viewportRect(int offset) const {
    if (offset < 0 || offset >= characterCount()) return {};
    const QTextBlock block = laidOutBlock(*box()->document(), offset);
    if (!block.isValid()) return {};
    const int relative = offset - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(relative);
    if (!line.isValid()) return {};
    // The character's grapheme cluster where its glyphs are: an accent shows with its letter,
    // and where two directions meet the caret's x belongs to either side, the glyphs' to one.
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, block.text());
    // Widens the offset to its whole cluster. With a letter at 4 and its combining accent at 5,
    // offset 5 is no boundary, so `from` goes back to 4 and `to` becomes 6. The position is set
    // again below because the search for the previous boundary moved the finder.
    clusters.setPosition(relative);
    const int from = static_cast<int>(clusters.isAtBoundary() ? relative : clusters.toPreviousBoundary());
    clusters.setPosition(relative);
    const int next = static_cast<int>(clusters.toNextBoundary());
    // At the end of a paragraph's text there is no next boundary and -1 comes back; one position
    // is taken instead.
    const int to = next < 0 ? relative + 1 : next;
    // Starting from reversed infinities, the first glyph run sets both edges and later ones widen
    // them. If no run is found, left stays above right, and the test below falls back to a
    // zero-width place at the caret.
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
        left = std::min(left, run.boundingRect().left());
        right = std::max(right, run.boundingRect().right());
    }
    if (left > right) left = right = line.cursorToX(from);
    // The box's own caret rectangle at the cluster's start: its row's top and height where the
    // box draws the row, whatever the scroll, the viewport's place or the paragraph's other
    // rows, and the x the layout's caret x is shown at.
    QTextCursor cursor(box()->document());
    cursor.setPosition(block.position() + from);
    const QRect caret = box()->cursorRect(cursor);
    // Shifts the caret's viewport x by the distance between glyph edge and caret in layout
    // coordinates. For a right-to-left letter with its caret at 100 and its glyph from 92 to 100,
    // x is 8 left of the caret and the width is 8.
    const int x = caret.left() + static_cast<int>(std::lround(left - line.cursorToX(from)));
    return QRect(x, caret.top(), static_cast<int>(std::lround(right - left)), caret.height());
}

QRect LyricsBoxAccessible::characterRect(int offset) const {
    const QRect rect = viewportRect(offset);
    // Only a rectangle with neither width nor height is null, so a zero-width one of caret height
    // is still reported.
    if (rect.isNull()) return {};
    return QRect(box()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int LyricsBoxAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = box()->viewport()->mapFromGlobal(point);
    if (!box()->viewport()->rect().contains(local)) return -1;
    // The nearest caret place, then the character on either side of it that holds the point.
    const int nearest = box()->cursorForPosition(local).position();
    // A point in the right half of character 4 has its nearest caret place at 5, so the character
    // before is tried too. Offsets outside the text give an empty rectangle, which contains no
    // point; a hit on blank space ends in -1.
    for (const int offset : {nearest, nearest - 1}) {
        if (viewportRect(offset).contains(local)) return offset;
    }
    return -1;
}

void LyricsBoxAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    const QRect rect = viewportRect(std::clamp(startIndex, 0, std::max(0, characterCount() - 1)));
    // Nothing moves if the character is already wholly in view.
    if (rect.isNull() || box()->viewport()->rect().contains(rect)) return;
    const QTextBlock block = laidOutBlock(*box()->document(), startIndex);
    const QTextLine line = block.layout()->lineForTextPosition(startIndex - block.position());
    // The scroll bar of a plain text edit counts rows, not pixels: a paragraph whose first row is
    // 12, with the character in its third row, gives 14.
    box()->verticalScrollBar()->setValue(block.firstLineNumber() + std::max(0, line.lineNumber()));
}

QString LyricsBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One look for all the text, as far as an assistive technology is told, but for which of
    // a duet's singers sings it: "singer:1", "singer:2"..., "singer:both" for a line both
    // sing (AT-SPI hands these on as the text's attributes).
    if (offset < 0 || offset > characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const std::vector<LyricsBox::SingerRun>& runs = box()->singerRuns();
    // Finds the first run starting after the offset, so only the run before it can hold the
    // offset. This needs the runs in text order and not overlapping. With runs 0 to 10 and 14 to
    // 20, offset 14 falls in the second; offset 12 lies past the first one's end and gets the gap
    // 10 to 14 below, with no attributes.
    const auto after = std::upper_bound(runs.begin(), runs.end(), offset,
                                        [](int at, const LyricsBox::SingerRun& run) { return at < run.start; });
    if (after != runs.begin() && offset < (after - 1)->end) {
        const LyricsBox::SingerRun& run = *(after - 1);
        *startOffset = run.start;
        *endOffset = run.end;
        return QStringLiteral("singer:%1;").arg(run.part == 0 ? QStringLiteral("both") : QString::number(run.part));
    }
    // Between two singers' stretches, or the whole text of a song of one singer.
    *startOffset = after != runs.begin() ? (after - 1)->end : 0;
    *endOffset = after != runs.end() ? after->start : characterCount();
    return {};
}

}  // namespace syllabeat::ui
