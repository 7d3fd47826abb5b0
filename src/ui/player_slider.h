#pragma once
// A horizontal slider that also reports what a plain QSlider keeps to itself: every mouse
// movement over it (with or without a button held), presses of the right button with their
// modifier keys, and whether the user is working it (the mouse over it or the focus in it).

#include <QSlider>

namespace syllabeat::ui {

class PlayerSlider : public QSlider {
    Q_OBJECT
public:
    explicit PlayerSlider(QWidget* parent = nullptr);

    // The mouse is over it or it holds the keyboard focus.
    bool engaged() const { return m_hovered || hasFocus(); }

signals:
    void mouseMoved();
    // Any button; for the right button the slider itself does nothing.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // engaged() changed.
    void engagedChanged(bool engaged);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setHovered(bool hovered);
    void tellEngaged();

    bool m_hovered = false;
    bool m_engaged = false;
};

}  // namespace syllabeat::ui
