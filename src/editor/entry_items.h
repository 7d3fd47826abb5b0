#pragma once
// The editor's list holds each entry's string exactly as stored; a screen reader is given
// the same entry in words it can speak (a TAB pair as a pause, CR LF as "line end").

#include <QString>
#include <QStringList>

class QListWidget;
class QListWidgetItem;

namespace syllabeat::editor {

QString spokenEntry(const QString& entry);

void appendEntry(QListWidget& list, const QString& entry);
void appendEntries(QListWidget& list, const QStringList& entries);
void setEntry(QListWidgetItem& item, const QString& entry);

}  // namespace syllabeat::editor
