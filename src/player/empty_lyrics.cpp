#include "empty_lyrics.h"

#include <QFileInfo>

#include "lyrics/file_names.h"
#include "lyrics/lyrics_file.h"

namespace syllabeat::player {

std::optional<QString> emptyLyricsMessage(const QString& fileBoxText) {
    // The file the reader would open: the built name, matched without regard to case.
    const std::string name = lyrics::resolveExistingName(lyrics::LyricsFileName(fileBoxText.toStdString()));
    const QFileInfo info(QString::fromStdString(name));
    if (!info.isFile() || info.size() != 0) return std::nullopt;
    return QStringLiteral("The lyrics file %1 is empty.").arg(info.fileName());
}

}  // namespace syllabeat::player
