#pragma once
// What a screen reader or a magnifier learns of a lyrics box: its text, selection and caret,
// and where each character is on the screen. Qt's own interface for a plain text edit places
// every paragraph's characters at its first row, and ignores how far the box is scrolled
// (its scroll bar counts rows, not pixels), so a magnifier following the sung syllable looked
// at the wrong line. This one asks the box where it shows each character.

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

namespace syllabeat::ui {

class LyricsBox;

class LyricsBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LyricsBoxAccessible(LyricsBox* box);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text which) const override;

    // QAccessibleTextInterface, in document positions.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    // Lines are the rows the box shows; other boundaries as Qt finds them in the text.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    // In screen coordinates, where the box shows the character now.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    LyricsBox* box() const;
    // The row of the box that holds the position: [start, end) with the break that ends its
    // paragraph. False outside the text.
    bool rowAround(int offset, int* start, int* end) const;
    // The character's rectangle in the viewport's coordinates.
    QRect viewportRect(int offset) const;
};

// Makes every lyrics box answer assistive technology through LyricsBoxAccessible. Once is
// enough; the box's constructor does it.
void installLyricsBoxAccessibility();

}  // namespace syllabeat::ui
