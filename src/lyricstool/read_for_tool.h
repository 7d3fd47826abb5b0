#pragma once
// Reading a file for a command: only regular files are read, the lyrics table lives on the
// heap, and a failure becomes the tool's message on stderr.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "lyrics/lyrics_file.h"

namespace syllabeat::lyricstool {

// Every command asks this before it opens its input. A folder has no bytes to read, and a
// pipe or a device may never end, so that the command would wait for ever: for those it
// prints "syllabeat-lyrics: <why>" and returns true. A regular file, or a link to one,
// passes, and so does a name that does not exist (opening it says so).
bool refuseNonFile(const std::string& file, std::ostream& err);

struct LoadedLyrics {
    lyrics::ReadOutcome outcome;
    std::unique_ptr<lyrics::Sylls> table;
};

// Player mode: never creates a file. Prints "syllabeat-lyrics: <message>" when it fails.
std::optional<LoadedLyrics> loadLyrics(const std::string& file, std::ostream& err);

}  // namespace syllabeat::lyricstool
