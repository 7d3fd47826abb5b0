#pragma once
// Windows laid out at fixed places and a fixed size: on a screen too small for them (a large
// scale factor, a small laptop) they become resizable, their controls in a scroll area, so
// that every control can still be reached. Where they fit, nothing changes.

#include <QRect>
#include <QSize>

class QDialog;

namespace syllabeat::ui {

// Room kept for the title bar and borders a window manager adds, in logical pixels, while
// the window has no frame to measure yet.
inline constexpr QSize kFrameRoom{16, 40};

// The size a window of `wanted` size gets within `available` (the screen's room for windows)
// when its frame takes `frame` more: `wanted` where it fits, else as much of it as fits.
QSize fittingSize(QSize wanted, QSize frame, const QRect& available);

// For a window laid out by hand at a fixed size: where it does not fit the screen it is on,
// its children move into a scroll area that fills it, it may be resized (up to its laid-out
// size) and it is made as large as fits. True when it had to.
bool fitToScreen(QDialog& window);

}  // namespace syllabeat::ui
