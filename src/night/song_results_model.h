#pragma once
// The search's answer as a table: artist, title, format and length, one row a song. The
// answer is kept as it came; a new one replaces it in one reset, so the list shows it in the
// same turn of the event loop.

#include <QAbstractTableModel>
#include <vector>

#include "library/library.h"

namespace syllabeat::night {

class SongResultsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Artist, Title, Format, Length, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setHits(std::vector<library::SearchHit> hits);
    const library::SearchHit* hit(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<library::SearchHit> m_hits;
};

// "3:07"; "" when the length is not known yet.
QString lengthText(const std::optional<std::int64_t>& lengthMs);

}  // namespace syllabeat::night
