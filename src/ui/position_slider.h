#pragma once
// A horizontal slider that jumps to the place the user clicks, instead of stepping a page
// towards it, so that one click in the groove is one seek. While a song plays its value moves
// every few hundred milliseconds, but its handle only every few seconds: it is drawn again
// only when the handle moves.

#include <QSlider>

namespace syllabeat::ui {

class PositionSlider : public QSlider {
    Q_OBJECT
public:
    explicit PositionSlider(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect handleRect() const;

    QRect m_paintedHandle;  // where the last paint drew the handle
};

}  // namespace syllabeat::ui
