#include "syllable_range.h"

#include <algorithm>

#include "time_nudge.h"

namespace syllabeat::editor {

double passStartSeconds(const lyrics::Sylls& table, int firstEntry) {
    for (int slot = std::min(firstEntry, lyrics::kLastSlot); slot >= 1; --slot) {
        if (const std::optional<double> ms = timedMs(*table.TimeAt(slot))) {
            return std::max(0.0, *ms / 1000.0 - kLeadInSeconds);
        }
    }
    return 0.0;
}

std::optional<SongStretch> syllableStretch(const lyrics::Sylls& table, int slot, int records, double openEndSeconds) {
    if (slot < 1 || slot > std::min(records, lyrics::kLastSlot)) return std::nullopt;
    const std::optional<double> fromMs = timedMs(*table.TimeAt(slot));
    if (!fromMs) return std::nullopt;
    const double from = *fromMs / 1000.0;
    if (slot < records) {
        // An untimed syllable after it is sung in the same stretch; the first later time ends it.
        for (int next = slot + 1; next <= std::min(records, lyrics::kLastSlot); ++next) {
            const std::optional<double> nextMs = timedMs(*table.TimeAt(next));
            if (!nextMs) continue;
            if (*nextMs > *fromMs) return SongStretch{from, *nextMs / 1000.0};
            break;
        }
    }
    return SongStretch{from, from + openEndSeconds};
}

}  // namespace syllabeat::editor
