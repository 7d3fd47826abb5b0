#include "entry_items.h"

#include <QListWidget>

namespace syllabeat::editor {

QString spokenEntry(const QString& entry) {
    QString spoken = entry;
    spoken.replace(QStringLiteral("\r\n"), QStringLiteral(" (line end)"));
    spoken.replace(QLatin1Char('\r'), QStringLiteral(" (line end)"));
    spoken.replace(QLatin1Char('\n'), QStringLiteral(" (line end)"));
    spoken.replace(QStringLiteral("\t\t"), QStringLiteral(", "));
    spoken.replace(QLatin1Char('\t'), QStringLiteral(", "));
    return spoken;
}

void setEntry(QListWidgetItem& item, const QString& entry) {
    item.setText(entry);
    item.setData(Qt::AccessibleTextRole, spokenEntry(entry));
}

void appendEntry(QListWidget& list, const QString& entry) {
    auto* item = new QListWidgetItem;
    setEntry(*item, entry);
    list.addItem(item);
}

void appendEntries(QListWidget& list, const QStringList& entries) {
    // Items made complete before they join the list, so the list lays out once.
    for (const QString& entry : entries) appendEntry(list, entry);
}

}  // namespace syllabeat::editor
