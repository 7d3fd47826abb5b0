#include "lyrics_box.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "lyrics/utf8.h"
#include "ui/code_page_text.h"
#include "ui/lyrics_box_accessible.h"
#include "ui/lyrics_follow.h"
#include "ui/singer_colours.h"

namespace syllabeat::ui {

namespace {

AccessibilityUpdate g_accessibilityUpdate = &QAccessible::updateAccessibility;

}  // namespace

AccessibilityUpdate setAccessibilityUpdate(AccessibilityUpdate update) {
    const AccessibilityUpdate previous = g_accessibilityUpdate;
    g_accessibilityUpdate = update != nullptr ? update : &QAccessible::updateAccessibility;
    return previous;
}

std::vector<int> lyricsOffsetTable(std::string_view bytes) {
    std::vector<int> positions(bytes.size() + 1);
    int position = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        positions[i] = position;
        if (byte < 0x80) {
            const bool crOfPair = byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
            if (!crOfPair) ++position;
            ++i;
            continue;
        }
        // The bytes of one character share its position; the document holds a character
        // beyond the Basic Multilingual Plane as two QChars, and a malformed byte as one.
        const lyrics::DecodedChar decoded = lyrics::decodeUtf8(bytes, i);
        for (std::size_t b = 1; b < decoded.length; ++b) positions[i + b] = position;
        position += decoded.valid && decoded.codePoint > 0xFFFF ? 2 : 1;
        i += decoded.length;
    }
    positions[bytes.size()] = position;
    return positions;
}

LyricsBox::LyricsBox(QWidget* parent) : QPlainTextEdit(parent) {
    installLyricsBoxAccessibility();  // where a screen reader or magnifier finds each character
    setReadOnly(true);
    // Keyboard selection lets a screen reader user read through the text; the highlight
    // sets the selection again at the next syllable.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Nothing is typed here, so no caret blinks in the text; the selection still shows and is
    // still reported to a screen reader.
    setCursorWidth(0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);  // a word longer than the box still breaks
    // The last lines too can be scrolled up to the upper third.
    setCenterOnScroll(true);
    setUndoRedoEnabled(false);
    viewport()->setCursor(Qt::ArrowCursor);
    m_pointerRest.setSingleShot(true);  // no rest time until one is set
    connect(&m_pointerRest, &QTimer::timeout, this, &LyricsBox::pointerRested);
    m_positions = lyricsOffsetTable({});
    m_scroll.setDuration(kScrollMs);
    m_scroll.setEasingCurve(QEasingCurve::InOutQuad);  // starts and stops gently
    connect(&m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { showScrollPixel(value.toDouble()); });
    m_sungColours = defaultSungColours();
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] { m_look.reset(); });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { m_look.reset(); });
}

SungColours defaultSungColours() { return {QColor(190, 0, 30), QColor(255, 230, 100)}; }

void LyricsBox::setLyricsText(std::string_view bytes) {
    m_scroll.stop();
    setScrollReach(0);
    m_followedBlock = -1;
    m_bytes.assign(bytes);
    m_positions = lyricsOffsetTable(m_bytes);
    m_shapedBlocks = {};  // they go with the old document
    m_pictures.clear();
    m_places.clear();
    m_look.reset();
    // The text edit gives a new text the format at its caret: a singer's colour must not
    // spread over the next song.
    forgetSingers();
    setPlainText(shownText(m_bytes));
    m_selectionStart = 0;
    m_selectionLength = 0;
    m_sung = {};
}

void LyricsBox::clearLyrics() { setLyricsText({}); }

void LyricsBox::forgetSingers() {
    if (!m_singerStretches.empty()) {
        QTextCursor all(document());
        all.select(QTextCursor::Document);
        all.setCharFormat(QTextCharFormat());
        m_singerStretches.clear();
    }
    m_singerRuns.clear();
}

void LyricsBox::setSingers(const std::vector<Singer>& singers) {
    forgetSingers();
    QTextCursor cursor(document());
    const SingerLook second = secondSingerLook();
    QTextCharFormat secondText;
    secondText.setForeground(second.text);
    for (const Singer& singer : singers) {
        const int from = documentPosition(singer.start);
        const int to = documentPosition(singer.start + singer.length);
        if (to <= from) continue;
        m_singerRuns.push_back({from, to, singer.part});
        if (!drawnAsSecondSinger(singer.part)) continue;
        // The text's own format, so the text edit's own painting shows it too; set once a
        // song, never while the colour moves.
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(secondText);
        m_singerStretches.push_back({from, to, second.sung});
    }
    m_pictures.clear();
    m_places.clear();
    m_look.reset();
    viewport()->update();
}

int LyricsBox::documentPosition(long offset) const {
    const long clamped = std::clamp<long>(offset, 0, static_cast<long>(m_bytes.size()));
    return m_positions[static_cast<std::size_t>(clamped)];
}

void LyricsBox::setSelectionStart(long offset) {
    m_selectionStart = std::clamp<long>(offset, 0, lyricsLength());
    m_selectionLength = 0;
    applySelection();
}

void LyricsBox::setSelectionLength(long length) {
    m_selectionLength = std::clamp<long>(length, 0, lyricsLength() - m_selectionStart);
    applySelection();
}

void LyricsBox::applySelection() {
    const int anchor = documentPosition(m_selectionStart);
    const int position = documentPosition(m_selectionStart + m_selectionLength);
    QTextCursor cursor = textCursor();
    cursor.setPosition(anchor);
    if (position != anchor) cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);  // scrolls the selection's end into view
    showSelectionStart(anchor);
    const int block = cursor.document()->findBlock(anchor).blockNumber();
    if (block != m_followedBlock) {
        m_followedBlock = block;
        followLine(isVisible());
    }
    notifyAccessibility(anchor, position);
    emit selectionSet(m_selectionStart, m_selectionLength);
}

void LyricsBox::showSelectionStart(int anchor) {
    // A selection taller than the box, scrolled to its end, would leave its start above the
    // box, and with it where the singing begins: the start's row goes to the top instead.
    QTextCursor start(document());
    start.setPosition(anchor);
    if (cursorRect(start).top() >= 0) return;
    const QTextBlock block = start.block();
    const QTextLine line = block.layout()->lineForTextPosition(anchor - block.position());
    verticalScrollBar()->setValue(block.firstLineNumber() + std::max(0, line.lineNumber()));
}

void LyricsBox::notifyAccessibility(int anchor, int position) {
    // A screen reader follows the sung syllable through these two events.
    QAccessibleTextSelectionEvent selection(this, anchor, position);
    selection.setCursorPosition(position);
    g_accessibilityUpdate(&selection);
    QAccessibleTextCursorEvent cursor(this, position);
    g_accessibilityUpdate(&cursor);
}

void LyricsBox::setCentredLines(bool centred) {
    // The document keeps its default option across texts; the box's wrap mode stays as set.
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    document()->setDefaultTextOption(option);
    m_pictures.clear();
    m_places.clear();
}

void LyricsBox::setBackgroundColor(const QColor& color) {
    QPalette p = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, color);
    }
    // Without the focus the selection is painted as plain text, as a box that shows its
    // selection only while it has the focus.
    p.setColor(QPalette::Inactive, QPalette::Highlight, color);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Inactive, QPalette::Text));
    setPalette(p);
}

std::vector<double> LyricsBox::rowTops() const {
    std::vector<double> tops;
    tops.reserve(static_cast<std::size_t>(document()->lineCount()) + 1);
    double y = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // Blocks are laid out when first needed; this lays out any not shown yet.
        const double height = document()->documentLayout()->blockBoundingRect(block).height();
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) tops.push_back(y + layout->lineAt(i).y());
        y += height;
    }
    tops.push_back(y);
    return tops;
}

void LyricsBox::followLine(bool smoothly) {
    if (m_followedBlock < 0) return;
    const QTextBlock block = document()->findBlockByNumber(m_followedBlock);
    if (!block.isValid()) return;
    // The next line a singer reads: the next paragraph with words, past empty ones.
    QTextBlock next = block.next();
    while (next.isValid() && next.text().trimmed().isEmpty()) next = next.next();

    std::vector<double> tops = rowTops();  // every row laid out, so line numbers hold
    const auto rowsOf = [](const QTextBlock& b) {
        return LineRows{b.firstLineNumber(), std::max(1, b.layout()->lineCount())};
    };
    const std::optional<LineRows> nextRows = next.isValid() ? std::optional(rowsOf(next)) : std::nullopt;
    const int shownHeight = viewport()->height() - m_scrollReach;  // the box's own part of it
    const int target = followTopRow(tops, rowsOf(block), nextRows, shownHeight);

    const int rows = static_cast<int>(tops.size()) - 1;
    const int fromRow = std::clamp(verticalScrollBar()->value(), 0, std::max(0, rows - 1));
    const double from = tops[static_cast<std::size_t>(fromRow)] + m_rowFraction;
    const double to = tops[static_cast<std::size_t>(std::clamp(target, 0, std::max(0, rows - 1)))];
    m_scroll.stop();
    if (!smoothly || from == to) {
        m_scrollRowTops = std::move(tops);
        showScrollPixel(to);
        setScrollReach(0);
        return;
    }
    // The viewport reaches below the box by the tallest row it scrolls over, for the part of
    // a row it is moved up by, so the last row stays drawn down to the box's edge.
    const auto [low, high] = std::minmax(fromRow, std::clamp(target, 0, std::max(0, rows - 1)));
    double tallest = 0;
    for (int r = low; r <= high && r < rows; ++r) {
        tallest = std::max(tallest, tops[static_cast<std::size_t>(r) + 1] - tops[static_cast<std::size_t>(r)]);
    }
    m_scrollRowTops = std::move(tops);
    // Kept once set: growing or shrinking the viewport draws it all again, which costs more
    // than a whole scroll of moves.
    // A box with a frame scrolls by whole rows instead: its viewport moved up would cover the
    // frame, and one masked off the frame has the frame's pixels copied into the text when
    // the rows scroll.
    if (frameWidth() == 0) setScrollReach(std::max(m_scrollReach, static_cast<int>(std::ceil(tallest)) + 1));
    m_scroll.setStartValue(from);
    m_scroll.setEndValue(to);
    m_scroll.start();
}

void LyricsBox::showScrollPixel(double pixel) {
    const std::vector<double>& tops = m_scrollRowTops;
    if (tops.size() < 2) {
        setRowFraction(0);
        return;
    }
    // The row whose top is at or above the pixel, and how far into it the view starts.
    const auto rowEnd = tops.end() - 1;
    auto row = std::upper_bound(tops.begin(), rowEnd, pixel);
    if (row != tops.begin()) --row;
    int topRow = static_cast<int>(row - tops.begin());
    int fraction = static_cast<int>(std::lround(pixel - *row));
    if (topRow + 1 < static_cast<int>(tops.size()) - 1) {
        const double rowHeight = tops[static_cast<std::size_t>(topRow) + 1] - *row;
        // Without a reach the box steps by whole rows, each at the middle of its way.
        const double nextRowAt = m_scrollReach > 0 ? rowHeight : rowHeight / 2;
        if (fraction > 0 && fraction >= std::lround(nextRowAt)) {
            ++topRow;
            fraction = 0;
        }
    }
    verticalScrollBar()->setValue(topRow);
    setRowFraction(fraction);
}

void LyricsBox::setRowFraction(int pixels) {
    const int fraction = std::clamp(pixels, 0, m_scrollReach);
    if (fraction == m_rowFraction) return;
    m_rowFraction = fraction;
    placeViewport();
}

void LyricsBox::setScrollReach(int pixels) {
    if (pixels == m_scrollReach) return;
    m_scrollReach = pixels;
    m_rowFraction = std::min(m_rowFraction, m_scrollReach);
    placeViewport();
}

void LyricsBox::placeViewport() {
    // Up by the fraction, reaching below the box by the rest of the reach: every frame of a
    // scroll only moves the viewport, which is copied rather than drawn again, and the last
    // row is drawn down to the box's edge.
    setViewportMargins(0, -m_rowFraction, 0, m_rowFraction - m_scrollReach);
}

void LyricsBox::keyPressEvent(QKeyEvent* event) {
    // The user reads on with the keyboard: the caret must come into the box's own view, which
    // the text edit judges by the viewport, so the viewport stops reaching below the box.
    m_scroll.stop();
    setRowFraction(0);
    setScrollReach(0);
    QPlainTextEdit::keyPressEvent(event);
}

void LyricsBox::setPointerRestMs(int ms) {
    m_pointerRest.setInterval(std::max(0, ms));
    // Without tracking, a move with no button pressed never reaches the box.
    viewport()->setMouseTracking(ms > 0);
    if (ms > 0 && m_floatingBar == nullptr) {
        // The bar comes and goes with every move and rest: taken out of the layout, it floats
        // over the text's right edge, so the text is never narrowed, wrapped anew or moved
        // sideways by it. It mirrors the box's own bar, which stays hidden.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_floatingBar = new QScrollBar(Qt::Vertical, this);
        m_floatingBar->setObjectName(QStringLiteral("floatingScrollBar"));
        m_floatingBar->hide();
        m_floatingBar->setFocusPolicy(Qt::NoFocus);  // the selection shows only while the box has the focus
        QScrollBar* own = verticalScrollBar();
        const auto mirror = [this, own] {
            m_floatingBar->setRange(own->minimum(), own->maximum());
            m_floatingBar->setPageStep(own->pageStep());
            m_floatingBar->setSingleStep(own->singleStep());
            m_floatingBar->setValue(own->value());
            showScrollBar(m_floatingBar->isVisible());  // gone once there is nothing to scroll to
        };
        mirror();
        connect(own, &QScrollBar::rangeChanged, m_floatingBar, mirror);
        connect(own, &QScrollBar::valueChanged, m_floatingBar, &QScrollBar::setValue);
        connect(m_floatingBar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
        placeFloatingBar();
    }
    if (ms <= 0) {
        m_pointerRest.stop();
        showPointer(true);
        if (underMouse()) showScrollBar(true);
    }
}

void LyricsBox::enterEvent(QEnterEvent* event) {
    pointerCame();
    QPlainTextEdit::enterEvent(event);
}

void LyricsBox::leaveEvent(QEvent* event) {
    m_pointerRest.stop();
    showPointer(true);
    showScrollBar(false);
    QPlainTextEdit::leaveEvent(event);
}

void LyricsBox::mouseMoveEvent(QMouseEvent* event) {
    if (m_pointerRest.interval() > 0) pointerCame();
    QPlainTextEdit::mouseMoveEvent(event);
}

void LyricsBox::pointerCame() {
    showPointer(true);
    showScrollBar(true);
    if (m_pointerRest.interval() > 0) m_pointerRest.start();
}

void LyricsBox::pointerRested() {
    // Moves over the scroll bar go to the bar, not to the box: a user on the bar, or
    // dragging it, is not resting.
    const QScrollBar* bar = scrollBar();
    if (bar->isSliderDown() || bar->underMouse()) {
        m_pointerRest.start();
        return;
    }
    showScrollBar(false);
    showPointer(false);
}

void LyricsBox::showPointer(bool shown) {
    if (shown == !m_pointerHidden) return;
    m_pointerHidden = !shown;
    viewport()->setCursor(shown ? Qt::ArrowCursor : Qt::BlankCursor);
}

void LyricsBox::showScrollBar(bool shown) {
    if (m_floatingBar == nullptr) {
        setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        return;
    }
    // As a bar "as needed": only while there is something to scroll to.
    const bool needed = m_floatingBar->maximum() > m_floatingBar->minimum();
    m_floatingBar->setVisible(shown && needed);
    if (m_floatingBar->isVisible()) m_floatingBar->raise();
}

const QScrollBar* LyricsBox::scrollBar() const {
    return m_floatingBar != nullptr ? m_floatingBar : verticalScrollBar();
}

void LyricsBox::placeFloatingBar() {
    if (m_floatingBar == nullptr) return;
    const QRect inside = contentsRect();
    const int width = m_floatingBar->sizeHint().width();
    m_floatingBar->setGeometry(inside.right() + 1 - width, inside.top(), width, inside.height());
}

void LyricsBox::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    placeFloatingBar();
    // Another width wraps the text anew (the scroll bar coming or going, too): the rows a
    // scroll was planned on are gone, so the view goes straight to where it should be.
    if (event->oldSize().width() != event->size().width()) followLine(false);
}

void LyricsBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    m_look.reset();  // the selection shows only with the focus
}

void LyricsBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    m_look.reset();
}

void LyricsBox::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    m_look.reset();  // a palette, a style, the window's activation
    // A font, a style or a palette draws the same block another way.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::PaletteChange)
        m_pictures.clear();
    m_places.clear();
    if (event->type() == QEvent::FontChange) followLine(false);
}

void LyricsBox::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    followLine(false);  // laid out at the box's width only now
}

SungSpan LyricsBox::sungSpan(const Sung& sung) const {
    return {documentPosition(sung.start), documentPosition(sung.start + sung.length), sung.fraction};
}

VisibleBlocks LyricsBox::visibleBlocks() const {
    const QTextBlock first = firstVisibleBlock();
    return {first, blockBoundingGeometry(first).translated(contentOffset()).topLeft(), viewport()->rect(), &m_places};
}

void LyricsBox::setSung(const Sung& sung) {
    const SungSpan before = sungSpan(m_sung);
    m_sung = sung;
    keepShaped(document()->findBlock(sungSpan(m_sung).start));
    // A hidden box paints everything when it is shown.
    if (!isVisible()) return;
    const QRegion changed = sungChange(visibleBlocks(), before, sungSpan(m_sung));
    if (!changed.isEmpty()) viewport()->update(changed);
}

void LyricsBox::keepShaped(const QTextBlock& block) {
    // A plain text block drops its shaped glyphs after each paint, so every frame would
    // shape the line again, and the lines beside it too: the box paints every block that
    // touches the repainted strip, edge to edge. The block being sung and its neighbours
    // keep their glyphs until the colour moves on to another block.
    if (block == m_shapedBlocks[1]) return;
    const std::array<QTextBlock, 3> next = {block.isValid() ? block.previous() : QTextBlock(), block,
                                            block.isValid() ? block.next() : QTextBlock()};
    for (const QTextBlock& old : m_shapedBlocks) {
        if (old.isValid() && std::find(next.begin(), next.end(), old) == next.end())
            old.layout()->setCacheEnabled(false);
    }
    for (const QTextBlock& kept : next) {
        if (kept.isValid()) kept.layout()->setCacheEnabled(true);
    }
    m_shapedBlocks = next;
}

double LyricsBox::sungWidth() const {
    if (!isVisible()) return 0.0;
    const SungSpan span = sungSpan(m_sung);
    return textWidth(*document(), span.start, span.end, &m_places);
}

void LyricsBox::paintEvent(QPaintEvent* event) {
    const SungSpan span = sungSpan(m_sung);
    const bool anySung = span.start > 0 || (span.end > span.start && span.fraction > 0);
    if (!anySung) {
        QPlainTextEdit::paintEvent(event);
        return;
    }
    const VisibleBlocks view = visibleBlocks();
    if (const std::optional<BlockPlace> place = blockHolding(view, event->rect())) {
        // What the colour's ticks repaint: a strip of one line.
        QPainter painter(viewport());
        m_pictures.paint(painter, view, *place, span, event->rect(), look());
        return;
    }
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    paintSung(painter, view, span, event->rect(), look());
}

const BlockLook& LyricsBox::look() {
    if (m_look) return *m_look;
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    const bool caretShown = !isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard);
    // Without a caret width nothing is drawn at the caret, whose place would otherwise change
    // with every blink.
    const bool caretDrawn = caretShown && cursorWidth() > 0;
    m_look = BlockLook{context.selections,
                       viewport()->palette().brush(viewport()->backgroundRole()),
                       context.palette.text().color(),
                       m_sungColours,
                       caretDrawn ? context.cursorPosition : -1,
                       cursorWidth(),
                       m_singerStretches.empty() ? nullptr : &m_singerStretches};
    return *m_look;
}

void LyricsBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

}  // namespace syllabeat::ui
