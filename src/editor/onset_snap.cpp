#include "onset_snap.h"

#include <QList>

#include <limits>
#include <vector>

#include "analysis/start_snap.h"
#include "lyrics/code_page.h"
#include "lyrics/slot_value.h"
#include "lyrics/utf8.h"
#include "time_nudge.h"
#include "timing_pass.h"

namespace syllabeat::editor {

std::optional<double> snappedTimeMs(const analysis::StartEvidence& onsets, double timeMs,
                                    analysis::FirstSound firstSound, std::optional<double> beforeMs,
                                    std::optional<double> afterMs) {
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const double lowerS = beforeMs ? *beforeMs / 1000.0 : -kNone;
    const double upperS = afterMs ? *afterMs / 1000.0 : kNone;
    const double snappedS = analysis::snapToStart(onsets, timeMs / 1000.0, firstSound, lowerS, upperS);
    const double snapped = recordedTimeMs(snappedS);
    // Whole milliseconds may land on a neighbour that the onset itself lay just after.
    if (beforeMs && snapped <= *beforeMs) return std::nullopt;
    if (afterMs && snapped >= *afterMs) return std::nullopt;
    if (snapped == timeMs || snappedS == timeMs / 1000.0) return std::nullopt;
    return snapped;
}

std::optional<double> snappedSlotMs(const analysis::StartEvidence& onsets, const lyrics::Sylls& table, int slot,
                                    int records) {
    if (slot < 1 || slot > records) return std::nullopt;
    const std::optional<double> now = timedMs(*table.TimeAt(slot));
    if (!now) return std::nullopt;
    const std::optional<double> before = slot > 1 ? timedMs(*table.TimeAt(slot - 1)) : std::nullopt;
    const std::optional<double> after = slot < records ? timedMs(*table.TimeAt(slot + 1)) : std::nullopt;
    return snappedTimeMs(onsets, *now, firstSoundOfSlot(table, slot), before, after);
}

analysis::FirstSound firstSoundOf(const QString& text) {
    const QList<uint> codes = text.toUcs4();
    const std::vector<char32_t> wide(codes.begin(), codes.end());
    return analysis::firstSoundOf(wide);
}

analysis::FirstSound firstSoundOfSlot(const lyrics::Sylls& table, int slot) {
    const lyrics::SlotValue* text = table.TextAt(slot);
    if (!text) return analysis::FirstSound::Other;
    return analysis::firstSoundOf(lyrics::codePointsOf(lyrics::AsText(*text)));
}

}  // namespace syllabeat::editor
