#pragma once
// Sung colouring over a plain text view: the text already sung is drawn again in a second
// colour over what the view has painted, and the syllable being sung is split at a vertical
// line that moves across it the way its text reads (from the right in Hebrew or Arabic), the
// way karaoke subtitles fill a syllable. A line of mixed directions fills its characters in
// reading order, wherever the bidirectional layout puts them; the edge steps over grapheme
// clusters and clips one only at an x between its edges, never between its characters.
// Only the viewport's pixels change; the document's formats never do (changing them would lay
// the text out again at every frame). The sung part of a line is whole pixel columns, so the
// pixels that change between two frames are a strip or two per line.

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QTextBlock>
#include <optional>
#include <vector>

class QPainter;
class QTextDocument;

namespace syllabeat::ui {

// The sung part of a document, in document positions: everything before `start`, and
// `fraction` of the width of the text from `start` to `end`.
struct SungSpan {
    int start = 0;
    int end = 0;
    double fraction = 0.0;
    bool operator==(const SungSpan&) const = default;
};

// Where the characters being sung are drawn, kept from frame to frame: finding a cluster's
// place asks the line for its glyph runs, and a frame asks for the same syllable's clusters
// several times, 25 frames a second. Kept for one span (and the line its start is on) until
// the span moves on, its block's text or layout changes, or clear() is called: the view calls
// it when its font, style or alignment changes, which a block's own numbers may not show.
class SungPlaces {
public:
    // One grapheme cluster of the text being sung, in the block layout's x.
    struct Cluster {
        double left;
        double right;
        bool rightToLeft;
    };
    // One line's share of the text being sung: its clusters in reading order.
    struct Piece {
        int blockNumber;
        int line;
        std::vector<Cluster> clusters;
        double width = 0;
        double fill = 0;  // how much of it is sung
    };
    // The lines' shares of the document's characters [start, end).
    const std::vector<Piece>& pieces(const QTextDocument& document, int start, int end);
    // The places of the characters of the block's line `line` from its start up to the block
    // position `to`, one run of a direction each.
    const std::vector<Cluster>& lead(const QTextBlock& block, int line, int to);
    void clear();
    // How many times places have been asked of the lines (not found kept).
    long long measurings() const { return m_measurings; }

private:
    // What a block's layout looked like when its places were found.
    struct Stamp {
        const QTextDocument* document = nullptr;
        int block = -1;
        int revision = 0;
        int lines = 0;
        double lineWidth = 0;
        double height = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QTextBlock& block);

    std::optional<Stamp> m_piecesStamp;
    int m_start = 0;
    int m_end = 0;
    std::vector<Piece> m_pieces;
    std::optional<Stamp> m_leadStamp;
    int m_leadLine = 0;
    int m_leadTo = 0;
    std::vector<Cluster> m_lead;
    long long m_measurings = 0;
};

// Where a plain text view shows its blocks: its first visible block, the point that block is
// drawn from (the view's content offset), and the viewport's rectangle; and, if the view
// keeps them, the places of the characters being sung.
struct VisibleBlocks {
    QTextBlock first;
    QPointF firstOrigin;
    QRect viewport;
    SungPlaces* places = nullptr;
};

struct SungColours {
    QColor text;   // sung text on the box's background
    QColor light;  // sung text on a dark selection
};

// A stretch of the document, in document positions [start, end), that a duet's singer sings
// in sung colours of their own.
struct SingerStretch {
    int start = 0;
    int end = 0;
    SungColours colours;
};

// The viewport pixels whose colour differs between the two sung parts.
QRegion sungChange(const VisibleBlocks& view, const SungSpan& before, const SungSpan& after);

// The visible pixels the sung colour covers.
QRegion sungArea(const VisibleBlocks& view, const SungSpan& sung);

// A visible block and the point it is drawn from.
struct BlockPlace {
    QTextBlock block;
    QPointF origin;
};

// The block whose rows hold the whole area, if one does (a repainted strip of a line).
std::optional<BlockPlace> blockHolding(const VisibleBlocks& view, const QRect& area);

// The block's pixels the sung colour covers.
QRegion blockSungArea(const VisibleBlocks& view, const BlockPlace& place, const SungSpan& sung);

// How the view paints a block besides the sung colours.
struct BlockLook {
    QList<QAbstractTextDocumentLayout::Selection> selections;
    QBrush background;
    QColor text;
    SungColours colours;
    int caretPosition = -1;  // a document position, or -1 for no caret
    int caretWidth = 0;
    // The stretches sung in other colours than `colours`, in document order; none for a song
    // of one singer.
    const std::vector<SingerStretch>* singers = nullptr;
};

// The sung colours of the text at a document position.
const SungColours& sungColoursAt(const BlockLook& look, int position);

// Paints all of `area`, which lies in the block's rows, as the view would paint it with the
// sung part over it, in one pass: a strip of a line costs one paint of that line, not the
// view's own paint of every block touching it and then the sung part again.
void paintBlock(QPainter& painter, const VisibleBlocks& view, const BlockPlace& place, const SungSpan& sung,
                const QRect& area, const BlockLook& look);

// Draws the sung part within `area` over the view's own painting: its background, the
// view's selections (their background kept, their text in whichever sung colour reads
// better on it), the text in the sung colour and the caret.
void paintSung(QPainter& painter, const VisibleBlocks& view, const SungSpan& sung, const QRect& area,
               const BlockLook& look);

// The width in pixels of the text from start to end, over all the lines it is on (from
// `places` if given).
double textWidth(const QTextDocument& document, int start, int end, SungPlaces* places = nullptr);

// The contrast ratio of two colours' relative luminances (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace syllabeat::ui
