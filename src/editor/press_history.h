#pragma once
// The presses of the current timing pass that Backspace can take back: for each, the slot
// it timed and the time that slot held before. The slots a press timed move when entries
// are deleted, so a deletion forgets the presses.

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

class PressHistory {
public:
    // A pass begins at entry firstEntry (0 for a whole pass, the selected one for Ctrl+Enter):
    // taking back its first press puts the bar back there.
    void begin(int firstEntry);
    void record(int slot, lyrics::SlotValue previousTime);
    // The last press recorded, removed; nothing when none is left.
    std::optional<TakenBackPress> takeBack();
    void clear();

private:
    struct Press {
        int slot;
        lyrics::SlotValue previousTime;
    };
    std::vector<Press> m_presses;
    int m_firstEntry = 0;
};

}  // namespace syllabeat::editor
