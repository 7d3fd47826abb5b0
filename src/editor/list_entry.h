#pragma once
// The forms of an entry of the editor's syllable list, and the rule that splits one back
// into its text and its time.
//
//   just added:  the syllable's text alone
//   full form:   text, TAB, TAB, the time, " ms"

#include <QString>

#include <optional>

#include "lyrics/slot_value.h"

namespace syllabeat::editor {

// text, TAB, TAB, time, " ms"
QString fullEntry(const QString& text, const QString& time);

// The whole milliseconds (rounded down) of a time, in decimal digits.
QString wholeMilliseconds(double timeMs);

// What the time position of a loaded entry shows for a time cell: the whole part of its
// number; for a text that is not a number, the text as it stands; for an empty cell
// (never timed), nothing, so the entry is the text alone like a syllable just added.
std::optional<QString> loadedTime(const lyrics::SlotValue& time);

// The entry the load makes for a slot.
QString loadedEntry(const lyrics::SlotValue& text, const lyrics::SlotValue& time);

struct SplitEntry {
    QString text;
    QString time;  // "" when no character was collected
    bool operator==(const SplitEntry&) const = default;
};

// Text: everything before the first TAB (the whole entry when it has none). Time: from the
// second character after the first TAB to the end, without spaces and lower-case "s" and
// "m"; nothing when there is no TAB.
SplitEntry splitEntry(const QString& entry);

}  // namespace syllabeat::editor
