#include "editor_text.h"

#include "lyrics/code_page.h"

namespace syllabeat::editor {

QString shownText(std::string_view bytes) { return QString::fromStdString(lyrics::ToUtf8(bytes)); }

lyrics::Result<std::string> storedText(const QString& text) { return lyrics::FromUtf8(text.toStdString()); }

}  // namespace syllabeat::editor
