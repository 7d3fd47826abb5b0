#include "dropped_song.h"

#include <QMimeData>
#include <QUrl>

#include "audio_choice.h"
#include "song_source.h"

namespace syllabeat::player {

bool isSongName(const QString& name) {
    return isLyricsFileName(name) || isPlayableAudioName(name) || isImportedLyricsName(name) ||
           name.endsWith(QLatin1String(".cdg"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

QString droppedSongFile(const QMimeData& data) {
    // A link from a web page is not a file the player can open; only local files are taken.
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (isSongName(path)) return path;
    }
    return {};
}

}  // namespace syllabeat::player
