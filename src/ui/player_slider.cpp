#include "player_slider.h"

#include <QMouseEvent>

namespace syllabeat::ui {

PlayerSlider::PlayerSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setMouseTracking(true);
    setTickPosition(QSlider::TicksBelow);
    // A click gives it the keys, so that the arrow keys move it on from where the mouse put it.
    setFocusPolicy(Qt::StrongFocus);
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
    // A move is the surest sign of the mouse being over it: an enter may come before the
    // slider is shown, or not at all when it is shown under a resting mouse.
    setHovered(true);
    QSlider::mouseMoveEvent(event);
    emit mouseMoved();
}

void PlayerSlider::enterEvent(QEnterEvent* event) {
    QSlider::enterEvent(event);
    setHovered(true);
}

void PlayerSlider::leaveEvent(QEvent* event) {
    QSlider::leaveEvent(event);
    setHovered(false);
}

void PlayerSlider::focusInEvent(QFocusEvent* event) {
    QSlider::focusInEvent(event);
    tellEngaged();
}

void PlayerSlider::focusOutEvent(QFocusEvent* event) {
    QSlider::focusOutEvent(event);
    tellEngaged();
}

void PlayerSlider::hideEvent(QHideEvent* event) {
    QSlider::hideEvent(event);
    // A hidden slider receives no leave.
    setHovered(false);
}

void PlayerSlider::setHovered(bool hovered) {
    m_hovered = hovered;
    tellEngaged();
}

void PlayerSlider::tellEngaged() {
    const bool now = engaged();
    if (now == m_engaged) return;
    m_engaged = now;
    emit engagedChanged(now);
}

}  // namespace syllabeat::ui
