#pragma once
// Draws an entry of the editor's syllable list on one line, each TAB as a tab stop and each
// CR and LF as a black bar, while the item keeps its string exactly as stored.

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <memory>

namespace syllabeat::ui {

class SyllableEntryLayout {
public:
    SyllableEntryLayout(const QString& entry, const QFont& font);

    // Where the bars of the entry's CR and LF characters lie, relative to the text's origin.
    const QList<QRectF>& bars() const { return m_bars; }
    // Left edge of the character at index i of the entry (i == size() is the end).
    qreal xOf(int index) const;
    qreal width() const;
    qreal height() const;
    qreal tabStop() const { return m_tabStop; }

    void draw(QPainter& painter, const QPointF& origin, const QColor& color) const;

private:
    std::unique_ptr<QTextLayout> m_layout;
    QList<QRectF> m_bars;
    qreal m_tabStop = 0;
};

class SyllableListDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace syllabeat::ui
