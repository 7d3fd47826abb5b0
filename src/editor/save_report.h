#pragma once
// What Save & Exit tells the user when the lyrics file was not written: one message, and
// behind it which steps failed and why.

#include <QString>
#include <QStringList>

#include <string>

#include "lyrics/lyrics_file.h"

class QLineEdit;

namespace syllabeat::editor {

struct HeaderTexts {
    std::string songname;
    std::string cyear;
    std::string author;
    std::string writer;
};

// The box's text as the file stores it; a text the code page cannot hold adds a line naming
// the box and the character to refused and gives "".
std::string convertHeaderBox(const QLineEdit& box, const QString& boxName, QStringList& refused);

QString headerRefusalDetail(const QStringList& refused);

// Each failing step on its own line; a step about a record names the syllable.
QString writeFailureDetail(const lyrics::WriteReport& report, const lyrics::Sylls& table);

}  // namespace syllabeat::editor
