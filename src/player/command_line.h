#pragma once
// The file name the program was started with: the arguments as one text.

#include <QString>
#include <QStringList>

namespace syllabeat::player {

// The arguments after the program's own name, joined by single spaces; when the text starts
// with a double quote, its first and last characters are removed (a lone double quote gives
// an empty name).
QString commandLineFileName(const QStringList& argumentsAfterProgram);

}  // namespace syllabeat::player
