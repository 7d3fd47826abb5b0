#include "ui/code_page_text.h"

#include "lyrics/code_page.h"

namespace syllabeat::ui {

QString shownText(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) text.append(QChar(lyrics::unicodeOf(static_cast<unsigned char>(c))));
    return text;
}

lyrics::Result<std::string> storedText(const QString& text) { return lyrics::fromUtf8(text.toStdString()); }

}  // namespace syllabeat::ui
