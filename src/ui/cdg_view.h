#pragma once
// Shows a CD+G picture as large as the widget allows with its shape kept, every picture pixel
// a block of screen pixels (no smoothing, so the blocky art stays crisp), over the picture's
// own border colour, which fills the rest of the widget. A new picture repaints only the part
// of the widget its changed pixels cover.

#include <QImage>
#include <QWidget>

#include "media/cdg_graphics.h"

namespace syllabeat::ui {

class CdgView : public QWidget {
    Q_OBJECT
public:
    explicit CdgView(QWidget* parent = nullptr);

    void setPicture(const media::CdgPicture& picture);
    // Where the picture is drawn in the widget.
    QRect pictureRect() const;
    QColor borderColour() const { return QColor::fromRgb(m_border); }
    // Paint events since construction, for the tests and the benchmarks.
    long long paintCount() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect widgetRectOf(const QRect& pictureArea) const;

    media::CdgPicture m_picture;
    QImage m_image;
    QRgb m_border = 0xff000000u;
    long long m_paints = 0;
};

}  // namespace syllabeat::ui
