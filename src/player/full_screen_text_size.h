#pragma once
// How large the full-screen lyrics are: a size that grows with the screen's height, so that
// the text fills the same share of any screen, and the steps the user has taken larger or
// smaller from it (kept in the user's settings between runs).

namespace syllabeat::player {

// The steps Ctrl+Plus and Ctrl+Minus may take from the screen's own size.
constexpr int kSmallestTextStep = -6;
constexpr int kLargestTextStep = 10;

// The point size for a screen this many pixels high, `step` steps of a tenth each larger
// (or smaller, when negative) than 24 points at 768 pixels scaled with the height. The
// step is held within the range above; a height that is no height gives 768's size.
double fullScreenTextPointSize(int screenHeightPx, int step);

// The step last chosen (0 when none was, or the stored value is not one).
int storedFullScreenTextStep();
void storeFullScreenTextStep(int step);

}  // namespace syllabeat::player
