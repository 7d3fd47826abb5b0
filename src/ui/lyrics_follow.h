#pragma once
// Where a lyrics box should stand so that a singer can read ahead: the line being sung in the
// upper third of the box and the line after it wholly in view. Plain arithmetic on the rows
// the text is laid out in, so the rule is tested without a window.

#include <optional>
#include <vector>

namespace syllabeat::ui {

// A line of the lyrics (one paragraph of the text) as the rows it wraps into.
struct LineRows {
    int first = 0;
    int count = 1;
};

// The row to show at the top of the box. rowTops holds the top of every row of the text, in
// pixels from the text's top and in order, then the bottom of the last row. The current
// line's top goes no lower than a sixth of the box's height and its bottom no lower than a
// third, unless that would show fewer rows above it than there are; then, if the next line
// would reach below the box, the view moves down until it does not, but never so far that
// the current line's top leaves the view.
int followTopRow(const std::vector<double>& rowTops, LineRows current, std::optional<LineRows> next, double viewHeight);

}  // namespace syllabeat::ui
