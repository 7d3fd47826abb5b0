#include "ui/position_slider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace syllabeat::ui {

PositionSlider::PositionSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

QRect PositionSlider::handleRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void PositionSlider::sliderChange(SliderChange change) {
    // A new value leaves every pixel as it is while the handle stays put; QAbstractSlider has
    // already told a screen reader the value. A drag repaints as it always does.
    if (change == SliderValueChange && !isSliderDown() && handleRect() == m_paintedHandle) return;
    QSlider::sliderChange(change);
}

void PositionSlider::paintEvent(QPaintEvent* event) {
    m_paintedHandle = handleRect();
    QSlider::paintEvent(event);
}

void PositionSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && maximum() > minimum()) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        if (!handle.contains(event->position().toPoint())) {
            // Centre the handle under the pointer, then let QSlider start an ordinary drag
            // from there; the release ends it and is where the seek happens.
            const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
            const int span = groove.width() - handle.width();
            const int x = qRound(event->position().x()) - groove.x() - handle.width() / 2;
            setSliderPosition(QStyle::sliderValueFromPosition(minimum(), maximum(), x, span, option.upsideDown));
        }
    }
    QSlider::mousePressEvent(event);
}

}  // namespace syllabeat::ui
