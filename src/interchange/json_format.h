#pragma once
// The lyrics tool's JSON shape, in UTF-8:
//   {"tag":"MP3","songname":"Sun","cyear":"2005","author":"Band","writer":"Me",
//    "endedBeforeSongname":false,"audio":"demo.mp3",
//    "records":[{"text":"Hel","time":800},{"text":"lo\r\n","time":950}]}
// A time is a number for a number cell, a string for a text cell, null for an empty one.

#include <string>
#include <string_view>

#include "interchange/song.h"

namespace syllabeat::interchange {

// One line, keys in the order nlohmann's json object keeps them (sorted), as the tool's
// json command prints it; whole milliseconds print without a decimal point.
std::string songToJson(const Song& song, bool endedBeforeSongname = false);

// The song a document describes. "neutral": true (or the tag "SBT") gives the tag "SBT";
// "endedBeforeSongname" is ignored. Texts are kept as they are, in any script. Fails on
// invalid JSON (text that is not UTF-8 among it) and a wrong shape (naming the record).
Result<Song> songFromJson(std::string_view json);

}  // namespace syllabeat::interchange
