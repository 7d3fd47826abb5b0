#include "lyrics_follow.h"

#include <algorithm>

namespace syllabeat::ui {

namespace {

// The first row r ≤ limit whose top lies no more than `distance` above `y`.
int firstRowWithin(const std::vector<double>& rowTops, int limit, double y, double distance) {
    const auto begin = rowTops.begin();
    const auto found = std::lower_bound(begin, begin + limit, y - distance);
    return static_cast<int>(found - begin);
}

}  // namespace

int followTopRow(const std::vector<double>& rowTops, LineRows current, std::optional<LineRows> next,
                 double viewHeight) {
    const int rows = static_cast<int>(rowTops.size()) - 1;
    if (rows <= 0 || viewHeight <= 0) return 0;
    const auto rowIndex = [rows](int r) { return std::clamp(r, 0, rows); };
    const int first = rowIndex(current.first);
    const double top = rowTops[static_cast<std::size_t>(first)];
    const double bottom = rowTops[static_cast<std::size_t>(rowIndex(current.first + current.count))];

    // The current line's top as low as a sixth of the view, its bottom no lower than a third.
    const double highestTop = std::clamp(viewHeight / 3.0 - (bottom - top), 0.0, viewHeight / 6.0);
    int topRow = firstRowWithin(rowTops, first, top, highestTop);

    if (next) {
        const double nextBottom = rowTops[static_cast<std::size_t>(rowIndex(next->first + next->count))];
        if (nextBottom - rowTops[static_cast<std::size_t>(topRow)] > viewHeight) {
            topRow = std::min(first, firstRowWithin(rowTops, rows, nextBottom, viewHeight));
        }
    }
    return topRow;
}

}  // namespace syllabeat::ui
