#pragma once
// What the editor keeps for the whole run: its syllable table and the timing pass's
// counters. The windows come and go; this stays.

#include "lyrics/syllable_table.h"

namespace syllabeat::editor {

struct EditorState {
    lyrics::Sylls Sylls;
    // Syllables timed so far in the current pass; the slot of the one timed last.
    int SylPos = 0;
    // The playing position, in seconds, read at the last press.
    double songpos = 0.0;
};

}  // namespace syllabeat::editor
