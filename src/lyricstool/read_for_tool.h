#pragma once
// Reading a lyrics file for a command: the table lives on the heap, the failure becomes the
// tool's message on stderr.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "lyrics/lyrics_file.h"

namespace syllabeat::lyricstool {

struct LoadedLyrics {
    lyrics::ReadOutcome outcome;
    std::unique_ptr<lyrics::Sylls> table;
};

// Player mode: never creates a file. Prints "syllabeat-lyrics: <message>" when it fails.
std::optional<LoadedLyrics> LoadLyrics(const std::string& file, std::ostream& err);

}  // namespace syllabeat::lyricstool
