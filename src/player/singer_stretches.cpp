/*
 * Walks the slots in order with a running byte offset, and joins neighbouring slots of one part
 * into a single stretch.
 */
#include "singer_stretches.h"

#include <algorithm>

namespace syllabeat::player {

std::vector<ui::LyricsBox::Singer> singerStretches(const lyrics::Sylls& table, int records,
                                                   const std::vector<int>& parts) {
    std::vector<ui::LyricsBox::Singer> stretches;
    const int last = std::min(records, static_cast<int>(parts.size()));
    long offset = 0;
    for (int slot = 1; slot <= last; ++slot) {
        const long length = std::max(0L, table.textLength(slot));
        const int part = parts[static_cast<std::size_t>(slot - 1)];
        // Parts 1, 1, 2 with lengths 3, 2, 4 give {0, 5, 1} and {5, 4, 2}.
        if (!stretches.empty() && stretches.back().part == part)
            stretches.back().length += length;
        else
            stretches.push_back({offset, length, part});
        offset += length;
    }
    return stretches;
}

}  // namespace syllabeat::player
