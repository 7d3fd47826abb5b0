#include "ui/code_page_text.h"

#include "lyrics/code_page.h"

namespace syllabeat::ui {

QString shownText(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

lyrics::Result<std::string> storedText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            std::string message = lyrics::describeCharacter(c.unicode()) +
                                  " is half of a character and cannot be "
                                  "stored in a lyrics file.";
            message[0] = 'T';  // a sentence of its own
            return lyrics::Error{std::move(message)};
        }
    }
    return text.toStdString();
}

}  // namespace syllabeat::ui
