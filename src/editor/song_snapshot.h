#pragma once
// What the editor window held when the song was loaded: the file box, the neutral box, the
// header boxes and slots 1..N. Closing without saving asks first when the window differs.

#include <QString>
#include <QStringList>

#include <vector>

#include "lyrics/syllable_table.h"

namespace syllabeat::editor {

struct SongSnapshot {
    QString fileBox;
    bool neutral = false;
    QStringList headerBoxes;  // song name, copyright / year, artist, entered by
    std::vector<lyrics::SlotValue> texts;
    std::vector<lyrics::SlotValue> times;
    bool operator==(const SongSnapshot&) const = default;
};

// The snapshot of slots 1..records of table with the given boxes.
SongSnapshot takeSnapshot(const QString& fileBox, bool neutral, const QStringList& headerBoxes,
                          const lyrics::Sylls& table, int records);

}  // namespace syllabeat::editor
