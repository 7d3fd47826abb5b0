#pragma once
// A horizontal slider that also reports what a plain QSlider keeps to itself: every mouse
// movement over it (with or without a button held) and presses of the right button with
// their modifier keys.

#include <QSlider>

namespace syllabeat::ui {

class PlayerSlider : public QSlider {
    Q_OBJECT
public:
    explicit PlayerSlider(QWidget* parent = nullptr);

signals:
    void mouseMoved();
    // Any button; for the right button the slider itself does nothing.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace syllabeat::ui
