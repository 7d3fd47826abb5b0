#pragma once
// The presses of the current timing pass that Backspace can take back: for each, the slot
// it timed and the time that slot held before. And, for each slot whose time was snapped to
// an onset, the time it had before the snap (a press's own time, after the lag), which
// Ctrl+Shift+S puts back. The slots move when entries are deleted, so a deletion forgets
// both.

#include <map>
#include <optional>
#include <vector>

#include "lyrics/slot_value.h"

namespace syllabeat::editor {

struct TakenBackPress {
    int slot = 0;                    // the slot the press timed
    lyrics::SlotValue previousTime;  // its time before the press
    int sylPos = 0;                  // SylPos afterwards
    int select = 0;                  // entry selected afterwards
};

// A slot's time moved onto an onset, and the time it had before.
struct SnappedTime {
    double unsnappedMs = 0;
    double snappedMs = 0;
    bool operator==(const SnappedTime&) const = default;
};

class PressHistory {
public:
    // A pass begins at entry firstEntry (0 for a whole pass, the selected one for Ctrl+Enter)
    // with the song heard from fromSeconds: taking back its first press puts the bar back
    // there, and no press is dated before that point.
    void begin(int firstEntry, double fromSeconds = 0.0);
    double passStartSeconds() const { return m_fromSeconds; }
    // snapped: the press was moved onto an onset from its own time.
    void record(int slot, lyrics::SlotValue previousTime, std::optional<SnappedTime> snapped = std::nullopt);
    // The last press recorded, removed, and the slot's snap as it was before the press;
    // nothing when none is left.
    std::optional<TakenBackPress> takeBack();
    // Forgets the presses and the snaps.
    void clear();

    // Ctrl+S moved the slot's time onto an onset.
    void rememberSnap(int slot, SnappedTime snapped);
    // The time before the snap, when the slot still holds the snapped time.
    std::optional<double> unsnappedMs(int slot, double currentMs) const;
    void forgetSnap(int slot);

private:
    struct Press {
        int slot;
        lyrics::SlotValue previousTime;
        std::optional<SnappedTime> previousSnap;
    };
    std::vector<Press> m_presses;
    std::map<int, SnappedTime> m_snaps;
    int m_firstEntry = 0;
    double m_fromSeconds = 0.0;
};

}  // namespace syllabeat::editor
