#pragma once
// Runs a step once a window has painted for the first time, in the event loop's next turn:
// what the program needs only later (the song library) does not hold up the first picture.

#include <functional>

class QWidget;

namespace syllabeat::app {

void afterFirstPaint(QWidget& window, std::function<void()> step);

}  // namespace syllabeat::app
