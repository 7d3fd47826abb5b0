#include "press_history.h"

#include <algorithm>
#include <utility>

namespace syllabeat::editor {

void PressHistory::begin(int firstEntry, double fromSeconds) {
    m_presses.clear();
    m_firstEntry = std::max(firstEntry, 0);
    m_fromSeconds = std::max(fromSeconds, 0.0);
}

void PressHistory::record(int slot, lyrics::SlotValue previousTime, std::optional<SnappedTime> snapped) {
    std::optional<SnappedTime> previousSnap;
    if (const auto found = m_snaps.find(slot); found != m_snaps.end()) previousSnap = found->second;
    m_presses.push_back({slot, std::move(previousTime), previousSnap});
    if (snapped) {
        m_snaps[slot] = *snapped;
    } else {
        m_snaps.erase(slot);
    }
}

std::optional<TakenBackPress> PressHistory::takeBack() {
    if (m_presses.empty()) return std::nullopt;
    Press last = std::move(m_presses.back());
    m_presses.pop_back();
    if (last.previousSnap) {
        m_snaps[last.slot] = *last.previousSnap;
    } else {
        m_snaps.erase(last.slot);
    }
    // The bar goes back to the syllable timed before; before the first press it stood on
    // the entry the pass began at, as the start left it.
    return TakenBackPress{last.slot, std::move(last.previousTime), last.slot - 1,
                          std::max(last.slot - 2, m_firstEntry)};
}

void PressHistory::clear() {
    m_presses.clear();
    m_snaps.clear();
}

void PressHistory::rememberSnap(int slot, SnappedTime snapped) {
    // Snapped twice: the time before the first snap is the one to go back to.
    if (const auto found = m_snaps.find(slot);
        found != m_snaps.end() && found->second.snappedMs == snapped.unsnappedMs) {
        snapped.unsnappedMs = found->second.unsnappedMs;
    }
    m_snaps[slot] = snapped;
}

std::optional<double> PressHistory::unsnappedMs(int slot, double currentMs) const {
    const auto found = m_snaps.find(slot);
    if (found == m_snaps.end() || found->second.snappedMs != currentMs) return std::nullopt;
    return found->second.unsnappedMs;
}

void PressHistory::forgetSnap(int slot) { m_snaps.erase(slot); }

}  // namespace syllabeat::editor
