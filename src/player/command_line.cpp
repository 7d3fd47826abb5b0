#include "command_line.h"

namespace syllabeat::player {

QString commandLineFileName(const QStringList& argumentsAfterProgram) {
    QString text = argumentsAfterProgram.join(QLatin1Char(' '));
    if (text.startsWith(QLatin1Char('"'))) {
        // Removing two characters from a text of one leaves nothing.
        text = text.size() >= 2 ? text.mid(1, text.size() - 2) : QString();
    }
    return text;
}

}  // namespace syllabeat::player
