#pragma once
// The timing pass's rules, apart from the window: which state a caption stands for, what
// each state shows, and what one NEXT SYLLABLE press does.

#include <QString>

namespace syllabeat::editor {

enum class PassState { Ready, Running, Finished };

enum class DefaultButton { None, Add, Next };

struct PassLook {
    QString startCaption;
    bool nextEnabled = false;
    DefaultButton defaultButton = DefaultButton::None;
};

PassLook lookOf(PassState state);

// The state is carried by cmdStart's caption.
PassState stateOfCaption(const QString& caption);
// A caption ending in "..." means that the next START click starts a pass.
bool startsPass(const QString& caption);
bool finishesPass(const QString& caption);

// A press is timed to floor(1000 × position in seconds).
double recordedTimeMs(double positionSeconds);

struct PressStep {
    enum class Kind {
        Nothing,      // an empty list: there is nothing to time
        EndQuestion,  // every entry has been timed in this pass
        Time,         // time the syllable in slot `slot`
    };
    Kind kind = Kind::Nothing;
    int sylPos = 0;     // SylPos afterwards
    int scrollTo = -1;  // entry brought into view first, -1 for none
    int select = -1;    // entry selected, -1 for none
    int slot = 0;       // for Time: the slot timed, its entry is slot - 1
};

// One press with `entries` list entries and SylPos = sylPos. When entries were deleted
// during the pass so that SylPos passed the end, SylPos is brought back to the number of
// entries and the press asks the end question on the last one: no slot without an entry is
// ever timed.
PressStep planPress(int entries, int sylPos);

}  // namespace syllabeat::editor
