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

SongStretch stretchToNext(double fromMs, std::optional<double> nextMs, double openEndSeconds) {
    const double from = std::max(0.0, fromMs / 1000.0);
    if (nextMs && *nextMs / 1000.0 > from) return {from, *nextMs / 1000.0};
    return {from, from + openEndSeconds};
}

std::optional<SongStretch> syllableStretch(const lyrics::Sylls& table, int slot, int records, double openEndSeconds) {
    if (slot < 1 || slot > std::min(records, lyrics::kLastSlot)) return std::nullopt;
    const std::optional<double> fromMs = timedMs(*table.TimeAt(slot));
    if (!fromMs) return std::nullopt;
    // An untimed syllable after it is sung in the same stretch; the first later time ends it.
    std::optional<double> nextMs;
    for (int next = slot + 1; next <= std::min(records, lyrics::kLastSlot) && !nextMs; ++next) {
        nextMs = timedMs(*table.TimeAt(next));
    }
    return stretchToNext(*fromMs, nextMs, openEndSeconds);
}

}  // namespace syllabeat::editor
