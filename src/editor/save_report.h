#pragma once
// What Save & Exit tells the user when the lyrics file was not written: one message, and
// behind it why and what was kept.

#include <QString>
#include <QStringList>

#include <string>

#include "lyrics/lyrics_file.h"

class QLineEdit;

namespace syllabeat::editor {

// The box's text as the file stores it; a text the code page cannot hold adds a line naming
// the box and the character to refused and gives "".
std::string convertHeaderBox(const QLineEdit& box, const QString& boxName, QStringList& refused);

QString headerRefusalDetail(const QStringList& refused);

// What is kept, the file, the failure that stopped the save (naming the syllable when it is
// about one), and whether the file is unchanged or none was made; one a line.
QString writeFailureDetail(const lyrics::WriteReport& report, const lyrics::Sylls& table);

}  // namespace syllabeat::editor
