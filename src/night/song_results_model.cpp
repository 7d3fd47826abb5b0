/*
 * Serves search hits to a table view, one row for each hit and one column for each field shown.
 * setHits() swaps the whole list, and data() finds its row through hit(), which does the range
 * check.
 */
#include "song_results_model.h"

namespace syllabeat::night {

// Rounds to the nearest second: 186500 ms plus 500 gives 187 s, shown as "3:07". Minutes run on
// past an hour, so 3600000 ms is "60:00".
QString lengthText(const std::optional<std::int64_t>& lengthMs) {
    if (!lengthMs) return {};
    const std::int64_t seconds = (*lengthMs + 500) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void SongResultsModel::setHits(std::vector<library::SearchHit> hits) {
    // The swap must lie between the two reset calls, so that views drop their old indexes and read
    // the rows anew.
    beginResetModel();
    m_hits = std::move(hits);
    endResetModel();
}

// The pointer leads into the model's own list and holds only until the next setHits(). Rows out of
// range, such as -1 from an invalid index, give null.
const library::SearchHit* SongResultsModel::hit(int row) const {
    if (row < 0 || row >= static_cast<int>(m_hits.size())) return nullptr;
    return &m_hits[static_cast<std::size_t>(row)];
}

int SongResultsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells in a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_hits.size());
}

int SongResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant SongResultsModel::data(const QModelIndex& index, int role) const {
    const library::SearchHit* song = hit(index.row());
    if (song == nullptr) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (index.column()) {
        case Artist: return QString::fromStdString(song->artist);
        case Title:
            return song->missing ? QString::fromStdString(song->title) + QStringLiteral(" (file missing)")
                                 : QString::fromStdString(song->title);
        case Format: return QString::fromStdString(song->format);
        case Length: return lengthText(song->lengthMs);
        default: break;
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == Length)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant SongResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case Artist: return QStringLiteral("Artist");
    case Title: return QStringLiteral("Title");
    case Format: return QStringLiteral("Format");
    case Length: return QStringLiteral("Length");
    default: return {};
    }
}

}  // namespace syllabeat::night
