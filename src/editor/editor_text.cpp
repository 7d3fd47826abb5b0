#include "editor_text.h"

#include "lyrics/code_page.h"

namespace syllabeat::editor {

QString shownText(std::string_view bytes) { return QString::fromStdString(lyrics::toUtf8(bytes)); }

lyrics::Result<std::string> storedText(const QString& text) { return lyrics::fromUtf8(text.toStdString()); }

}  // namespace syllabeat::editor
