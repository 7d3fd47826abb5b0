#include "song_snapshot.h"

namespace syllabeat::editor {

SongSnapshot takeSnapshot(const QString& fileBox, bool neutral, const QStringList& headerBoxes,
                          const lyrics::Sylls& table, int records) {
    SongSnapshot snapshot{fileBox, neutral, headerBoxes, {}, {}};
    snapshot.texts.reserve(static_cast<std::size_t>(records));
    snapshot.times.reserve(static_cast<std::size_t>(records));
    for (int slot = 1; slot <= records; ++slot) {
        snapshot.texts.push_back(*table.TextAt(slot));
        snapshot.times.push_back(*table.TimeAt(slot));
    }
    return snapshot;
}

}  // namespace syllabeat::editor
