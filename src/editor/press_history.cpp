#include "press_history.h"

#include <algorithm>
#include <utility>

namespace syllabeat::editor {

void PressHistory::begin(int firstEntry) {
    m_presses.clear();
    m_firstEntry = std::max(firstEntry, 0);
}

void PressHistory::record(int slot, lyrics::SlotValue previousTime) {
    m_presses.push_back({slot, std::move(previousTime)});
}

std::optional<TakenBackPress> PressHistory::takeBack() {
    if (m_presses.empty()) return std::nullopt;
    Press last = std::move(m_presses.back());
    m_presses.pop_back();
    // The bar goes back to the syllable timed before; before the first press it stood on
    // the entry the pass began at, as the start left it.
    return TakenBackPress{last.slot, std::move(last.previousTime), last.slot - 1,
                          std::max(last.slot - 2, m_firstEntry)};
}

void PressHistory::clear() { m_presses.clear(); }

}  // namespace syllabeat::editor
