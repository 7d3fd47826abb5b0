#include "player_slider.h"

#include <QMouseEvent>

namespace syllabeat::ui {

PlayerSlider::PlayerSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setMouseTracking(true);
    setTickPosition(QSlider::TicksBelow);
}

void PlayerSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
    } else {
        QSlider::mousePressEvent(event);
    }
    emit mousePressed(event->button(), event->modifiers());
}

void PlayerSlider::mouseMoveEvent(QMouseEvent* event) {
    QSlider::mouseMoveEvent(event);
    emit mouseMoved();
}

}  // namespace syllabeat::ui
