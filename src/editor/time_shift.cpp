#include "time_shift.h"

#include <algorithm>
#include <vector>

#include "time_nudge.h"

namespace syllabeat::editor {

namespace {
constexpr double kEarliestMs = 1;  // as for a nudge: 0 would read as "not timed yet"
}  // namespace

std::vector<int> shiftTimes(lyrics::Sylls& table, int firstSlot, int records, double deltaMs) {
    std::vector<int> changed;
    records = std::min(records, lyrics::kLastSlot);
    firstSlot = std::max(firstSlot, 1);
    double floorMs = kEarliestMs;
    for (int slot = firstSlot - 1; slot >= 1; --slot) {
        if (const std::optional<double> before = timedMs(*table.TimeAt(slot))) {
            floorMs = std::max(*before, kEarliestMs);
            break;
        }
    }
    for (int slot = firstSlot; slot <= records; ++slot) {
        const std::optional<double> now = timedMs(*table.TimeAt(slot));
        if (!now) continue;
        const double moved = std::max(*now + deltaMs, std::min(floorMs, *now));
        if (moved == *now) continue;
        table.SetTime(slot, lyrics::SlotValue::fromNumber(moved));
        changed.push_back(slot);
    }
    return changed;
}

}  // namespace syllabeat::editor
