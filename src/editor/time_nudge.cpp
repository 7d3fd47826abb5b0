#include "time_nudge.h"

#include <QKeyEvent>

#include <algorithm>
#include <limits>

namespace syllabeat::editor {

namespace {
// A time of 0 means "not timed yet", so a nudge stops a millisecond after the start.
constexpr double kEarliestMs = 1;
}  // namespace

std::optional<double> nudgeStepMs(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    double size = 0;
    if (modifiers == Qt::ControlModifier) {
        size = 10;
    } else if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        size = 100;
    } else {
        return std::nullopt;
    }
    if (key.key() == Qt::Key_Left) return -size;
    if (key.key() == Qt::Key_Right) return size;
    return std::nullopt;
}

std::optional<double> timedMs(const lyrics::SlotValue& time) {
    if (time.isEmpty()) return std::nullopt;
    const std::optional<double> ms = lyrics::AsNumber(time);
    if (!ms || *ms <= 0) return std::nullopt;
    return ms;
}

std::optional<double> nudgedTimeMs(const lyrics::Sylls& table, int slot, int records, double stepMs) {
    if (slot < 1 || slot > records) return std::nullopt;
    const std::optional<double> now = timedMs(*table.TimeAt(slot));
    if (!now) return std::nullopt;
    double low = kEarliestMs;
    double high = std::numeric_limits<double>::infinity();
    if (slot > 1) {
        if (const std::optional<double> previous = timedMs(*table.TimeAt(slot - 1))) low = *previous;
    }
    if (slot < records) {
        if (const std::optional<double> next = timedMs(*table.TimeAt(slot + 1))) high = *next;
    }
    // Neighbours already out of order: the syllable may only move towards where it belongs.
    if (high < low) std::swap(low, high);
    return std::clamp(*now + stepMs, std::min(low, *now), std::max(high, *now));
}

}  // namespace syllabeat::editor
