#pragma once
// A horizontal slider that jumps to the place the user clicks, instead of stepping a page
// towards it, so that one click in the groove is one seek.

#include <QSlider>

namespace syllabeat::ui {

class PositionSlider : public QSlider {
    Q_OBJECT
public:
    explicit PositionSlider(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace syllabeat::ui
