#pragma once
// A push button whose caption wraps over several lines when it is wider than the button, as
// a tall button's caption does on the platform the windows were drawn for; the caption
// itself, access key included, stays as set.

#include <QPushButton>

namespace syllabeat::ui {

class WrappingButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace syllabeat::ui
