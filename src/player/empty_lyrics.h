#pragma once
// A lyrics file that holds no bytes at all (a save cut off before its first write, a file
// made by hand): it has no song to show and, without its tag, names no audio file to play.

#include <QString>
#include <optional>

namespace syllabeat::player {

// What the player says for the lyrics file the file box names when that file exists and is
// empty ("The lyrics file demo.sbt is empty."); nothing when it is missing or holds anything.
std::optional<QString> emptyLyricsMessage(const QString& fileBoxText);

}  // namespace syllabeat::player
