#include "slider_steps.h"

#include <QSlider>

namespace syllabeat::editor {

bool setSliderMaximum(QSlider& slider, int maximum) {
    if (maximum < slider.minimum()) return false;
    slider.setMaximum(maximum);
    return true;
}

bool setSliderMinimum(QSlider& slider, int minimum) {
    if (minimum > slider.maximum()) return false;
    slider.setMinimum(minimum);
    return true;
}

bool setSliderValue(QSlider& slider, int value) {
    if (value < slider.minimum() || value > slider.maximum()) return false;
    slider.setValue(value);
    return true;
}

}  // namespace syllabeat::editor
