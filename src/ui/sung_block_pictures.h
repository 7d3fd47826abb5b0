#pragma once
// The block being sung, drawn once as the view shows it unsung and once wholly sung, in the
// block's own rows. A strip that the colour's tick repaints is then copied from the two
// pictures instead of being drawn again: drawing a line's text, even clipped to a strip a
// few pixels wide, goes through every glyph of the line, and the colour ticks 25 times a
// second. The pictures are drawn again when the block, its place, its selection or its
// colours change: about once a syllable.

#include <QImage>
#include <QRgb>
#include <optional>
#include <vector>

#include "ui/sung_colouring.h"

class QPainter;

namespace syllabeat::ui {

class SungBlockPictures {
public:
    // Paints `area`, which lies in the block's rows, as paintBlock would. Falls back on
    // paintBlock where a picture could not give the same pixels (a see-through or patterned
    // background).
    void paint(QPainter& painter, const VisibleBlocks& view, const BlockPlace& place, const SungSpan& sung,
               const QRect& area, const BlockLook& look);
    // Forgets the pictures: the text, its font or its layout changed in a way the block's own
    // numbers may not show.
    void clear();
    // How many times the pair of pictures has been drawn.
    long long drawings() const { return m_drawings; }

private:
    struct Key {
        int block = -1;
        int revision = 0;
        int lines = 0;
        double height = 0;
        int width = 0;
        double originX = 0;
        double fractionY = 0;  // of the block's top, below the pixel row it is copied to
        double pixelRatio = 1;
        QImage::Format format = QImage::Format_Invalid;
        QRgb background = 0;
        QRgb text = 0;
        QRgb sungText = 0;
        QRgb sungLight = 0;
        int caretPosition = -1;
        int caretWidth = 0;
        std::vector<QRgb> selections;  // start, end, background and text colour of each in the block
        std::vector<QRgb> singers;     // start, end and sung colours of each singer's stretch in it
        bool operator==(const Key&) const = default;
    };
    static std::optional<Key> keyOf(const QPainter& painter, const VisibleBlocks& view, const BlockPlace& place,
                                    const BlockLook& look);
    void draw(const Key& key, const VisibleBlocks& view, const BlockPlace& place, const BlockLook& look);

    std::optional<Key> m_key;
    QImage m_unsung;
    QImage m_sung;
    long long m_drawings = 0;
};

}  // namespace syllabeat::ui
