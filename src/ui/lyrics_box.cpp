#include "lyrics_box.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QTextOption>
#include <algorithm>

#include "ui/code_page_text.h"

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
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        positions[i] = position;
        const bool crOfPair = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (!crOfPair) ++position;
    }
    positions[bytes.size()] = position;
    return positions;
}

LyricsBox::LyricsBox(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // Keyboard selection lets a screen reader user read through the text; the highlight
    // sets the selection again at the next syllable.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);  // a word longer than the box still breaks
    setUndoRedoEnabled(false);
    viewport()->setCursor(Qt::ArrowCursor);
    m_positions = lyricsOffsetTable({});
}

void LyricsBox::setLyricsText(std::string_view bytes) {
    m_bytes.assign(bytes);
    m_positions = lyricsOffsetTable(m_bytes);
    setPlainText(shownText(m_bytes));
    m_selectionStart = 0;
    m_selectionLength = 0;
}

void LyricsBox::clearLyrics() { setLyricsText({}); }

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
    setTextCursor(cursor);  // scrolls the selection into view
    notifyAccessibility(anchor, position);
    emit selectionSet(m_selectionStart, m_selectionLength);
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

void LyricsBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

}  // namespace syllabeat::ui
