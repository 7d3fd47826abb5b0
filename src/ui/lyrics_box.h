#pragma once
// The read-only box that shows a lyrics text and marks the syllable being sung as its
// selection. It takes the core's UTF-8 text and selects by byte offsets into it, where CR and
// LF count one each; the document counts a CR LF pair as one position, a character of several
// bytes as one (two beyond the Basic Multilingual Plane), so a table built once per text maps
// each offset to its document position.

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <QVariantAnimation>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/sung_block_pictures.h"
#include "ui/sung_colouring.h"

class QAccessibleEvent;
class QScrollBar;

namespace syllabeat::ui {

class LyricsBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LyricsBox(QWidget* parent = nullptr);

    // Replaces the text; the selection becomes a caret at the start.
    void setLyricsText(std::string_view bytes);
    void clearLyrics();
    // The text exactly as given (never read back from the document).
    const std::string& lyricsText() const { return m_bytes; }
    long lyricsLength() const { return static_cast<long>(m_bytes.size()); }

    // A caret at this lyrics offset, scrolled into view (offsets past the end give the end).
    void setSelectionStart(long offset);
    // Selects this many characters from the selection start (clamped to the end of the text).
    void setSelectionLength(long length);
    long selectionStart() const { return m_selectionStart; }
    long selectionLength() const { return m_selectionLength; }

    // The document position of a lyrics offset (clamped into the text).
    int documentPosition(long offset) const;

    // Each line centred in the box (else from the left); lines wrap at word boundaries.
    void setCentredLines(bool centred);

    // While the setters above move the selection to another line, the box scrolls smoothly
    // so that the line sits in the upper third with the next line wholly in view.
    // True while such a scroll is under way.
    bool scrolling() const { return m_scroll.state() == QAbstractAnimation::Running; }
    // How long one such scroll takes.
    static constexpr int kScrollMs = 200;

    // While the mouse rests this long over the box, its pointer and scroll bar hide until the
    // mouse moves again, as a video player's screen does, and the bar floats over the text
    // rather than narrowing it. 0 (the default) keeps both while the mouse is over the box.
    void setPointerRestMs(int ms);
    bool pointerHidden() const { return m_pointerHidden; }
    // The bar the user sees and drags: the floating one, once there is one.
    const QScrollBar* scrollBar() const;

    // The box's background in every state; the selection is painted only while the box has
    // the focus (without it, selected text looks like the rest).
    void setBackgroundColor(const QColor& color);

    // The sung part, in lyrics offsets: everything before `start`, and `fraction` of the
    // width of the `length` characters from there. Drawn in the sung colour over the text;
    // the selection is left as it is.
    struct Sung {
        long start = 0;
        long length = 0;
        double fraction = 0.0;
    };
    // Repaints only the pixels whose colour changes.
    void setSung(const Sung& sung);
    const Sung& sung() const { return m_sung; }
    // A duet's singers: which part (0 for a line both sing, 1, 2...) sings each stretch of the
    // text, in lyrics offsets and text order. The second singer's stretches are drawn in
    // that singer's own colours, unsung and sung (ui/singer_colours.h), and a screen reader
    // is told each stretch's singer. A new text forgets them; without them every line has
    // the box's own colours.
    struct Singer {
        long start = 0;
        long length = 0;
        int part = 0;
    };
    void setSingers(const std::vector<Singer>& singers);
    // The same in document positions [start, end), in text order.
    struct SingerRun {
        int start = 0;
        int end = 0;
        int part = 0;
    };
    const std::vector<SingerRun>& singerRuns() const { return m_singerRuns; }

    // The pixel width of the text being sung, 0 while the box is hidden.
    double sungWidth() const;
    const SungColours& sungColours() const { return m_sungColours; }
    // How many times the pictures the sung strips are copied from have been drawn.
    long long sungPictureDrawings() const { return m_pictures.drawings(); }
    // How many times the places of the sung characters have been found anew.
    long long sungPlaceMeasurings() const { return m_places.measurings(); }

signals:
    // After every selection change made through the two setters above.
    void selectionSet(long start, long length);
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The scroll bar shows only while the mouse is over the box.
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // How the box paints a block besides the sung colours, kept until the selection, the
    // focus or the box's state changes: the text edit works it out anew at every paint, and
    // the colour repaints 25 times a second.
    const BlockLook& look();
    void applySelection();
    // Takes the singers' colours off the text.
    void forgetSingers();
    void showSelectionStart(int anchor);
    SungSpan sungSpan(const Sung& sung) const;
    VisibleBlocks visibleBlocks() const;
    void keepShaped(const QTextBlock& block);
    void notifyAccessibility(int anchor, int position);
    // Scrolls to where the followed line should be: smoothly, or at once (the text was laid
    // out anew, or nobody sees it).
    void followLine(bool smoothly);
    std::vector<double> rowTops() const;
    void showScrollPixel(double pixel);
    void setRowFraction(int pixels);
    void setScrollReach(int pixels);
    void placeViewport();
    void pointerCame();
    void pointerRested();
    void showPointer(bool shown);
    void showScrollBar(bool shown);
    void placeFloatingBar();

    std::string m_bytes;
    std::vector<int> m_positions;  // m_positions[offset], offset 0..size
    long m_selectionStart = 0;
    long m_selectionLength = 0;
    int m_followedBlock = -1;  // the paragraph the selection was last moved into
    // A smooth scroll runs over pixels; the scroll bar counts rows, so the part of a row is
    // shown by moving the viewport up by that many pixels.
    QVariantAnimation m_scroll;
    std::vector<double> m_scrollRowTops;  // the rows the running scroll was planned on
    int m_rowFraction = 0;                // how far the viewport is moved up
    int m_scrollReach = 0;                // how far it reaches below the box while a scroll runs
    Sung m_sung;
    SungColours m_sungColours;
    std::array<QTextBlock, 3> m_shapedBlocks;  // the sung one and those beside it
    SungBlockPictures m_pictures;              // what the colour's strips are copied from
    mutable SungPlaces m_places;               // where the syllable being sung is drawn
    std::optional<BlockLook> m_look;
    std::vector<SingerRun> m_singerRuns;
    std::vector<SingerStretch> m_singerStretches;  // those not in the box's own sung colours
    QTimer m_pointerRest;
    bool m_pointerHidden = false;
    QScrollBar* m_floatingBar = nullptr;  // owned by the box
};

// The sung colours of both boxes: a deep red that reads on their light backgrounds and
// stands apart from black text, and a pale yellow for the sung part of the selection.
SungColours defaultSungColours();

// Where the box sends the events that tell a screen reader of its selection
// (QAccessible::updateAccessibility unless replaced; the platform drops them while no
// assistive technology listens). Returns the one it replaces.
using AccessibilityUpdate = void (*)(QAccessibleEvent*);
AccessibilityUpdate setAccessibilityUpdate(AccessibilityUpdate update);

// The document position of every byte offset 0..size of the UTF-8 text: a CR directly
// followed by LF takes one position for both, the bytes of one character its one position
// (two QChars beyond the Basic Multilingual Plane, so the next character is two further).
std::vector<int> lyricsOffsetTable(std::string_view bytes);

}  // namespace syllabeat::ui
