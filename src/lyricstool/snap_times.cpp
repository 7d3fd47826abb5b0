#include "snap_times.h"

#include <algorithm>
#include <cmath>

#include "analysis/start_snap.h"
#include "lyrics/code_page.h"
#include "lyrics/slot_value.h"
#include "lyrics/utf8.h"

namespace syllabeat::lyricstool {

namespace {

constexpr double kEarliestMs = 1;  // 0 would read as "not timed yet"

analysis::FirstSound firstSoundOfSlot(const lyrics::Sylls& table, int slot) {
    return analysis::firstSoundOf(lyrics::codePointsOf(lyrics::AsText(*table.TextAt(slot))));
}

}  // namespace

SnapOutcome snapSyllableTimes(lyrics::Sylls& table, int records, const analysis::StartEvidence& onsets, double lagMs,
                              double windowMs) {
    std::vector<int> slots;
    std::vector<double> oldMs;
    std::vector<double> laggedMs;
    std::vector<double> laggedS;
    std::vector<analysis::FirstSound> firstSounds;
    double floorMs = kEarliestMs;
    for (int slot = 1; slot <= std::min(records, lyrics::kLastSlot); ++slot) {
        const lyrics::SlotValue& time = *table.TimeAt(slot);
        if (!time.isNumber() || time.number() <= 0) continue;
        const double ms = time.number();
        // A time already before the floor (the file's times out of order) is never moved later.
        const double lagged = std::max(ms - lagMs, std::min(floorMs, ms));
        slots.push_back(slot);
        oldMs.push_back(ms);
        laggedMs.push_back(lagged);
        laggedS.push_back(lagged / 1000.0);
        firstSounds.push_back(firstSoundOfSlot(table, slot));
        floorMs = lagged;
    }

    const std::vector<double> snappedS = analysis::snapTimesToStarts(onsets, laggedS, firstSounds, windowMs / 1000.0);
    SnapOutcome outcome;
    outcome.timed = static_cast<int>(slots.size());
    double previousMs = -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const bool snapped = snappedS[i] != laggedS[i];
        double newMs = laggedMs[i];
        if (snapped) {
            // Whole milliseconds round down, as a press is; never before the syllable before.
            newMs = std::max(std::floor(snappedS[i] * 1000.0), previousMs);
            ++outcome.snapped;
        }
        previousMs = newMs;
        if (newMs == oldMs[i]) continue;
        table.SetTime(slots[i], lyrics::SlotValue::fromNumber(newMs));
        outcome.changes.push_back(TimeChange{slots[i], oldMs[i], newMs, snapped});
    }
    return outcome;
}

}  // namespace syllabeat::lyricstool
