#pragma once
// Which file of a drag the player takes: the first local file whose name the file box opens
// as a song (a lyrics file of any format, an MP3+CDG song or zip, an audio file).

#include <QString>

class QMimeData;

namespace syllabeat::player {

bool isSongName(const QString& name);

QString droppedSongFile(const QMimeData& data);

}  // namespace syllabeat::player
