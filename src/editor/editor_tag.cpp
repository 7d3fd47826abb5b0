#include "editor_tag.h"

#include <string>

#include "lyrics/code_page.h"
#include "lyrics/file_names.h"
#include "lyrics/lyrics_file.h"
#include "ui/code_page_text.h"

namespace syllabeat::editor {

TagEffect applyTag(const QString& fileBox, std::string_view tagBytes) {
    if (tagBytes.size() < 3) return {false, fileBox};
    if (lyrics::upperCase(tagBytes) == lyrics::kNeutralTag) return {true, fileBox};

    const std::string box = fileBox.toStdString();
    const QString lowerTag = ui::shownText(lyrics::lowerCase(tagBytes));
    if (tagBytes.find('.') != std::string_view::npos) {
        const std::string lyricsName = lyrics::LyricsFileName(box);
        return {false, QString::fromStdString(lyrics::dropLastChars(lyricsName, 3)) + lowerTag};
    }
    return {false, QString::fromStdString(lyrics::dropLastChars(box, 4)) + QLatin1Char('.') + lowerTag};
}

}  // namespace syllabeat::editor
