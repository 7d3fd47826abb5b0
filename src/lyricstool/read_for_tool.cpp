#include "read_for_tool.h"

#include <sys/stat.h>

#include <ostream>

#include "lyrics/file_names.h"

namespace syllabeat::lyricstool {

bool refuseNonFile(const std::string& file, std::ostream& err) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) {
        return false;
    }
    err << "syllabeat-lyrics: Cannot read \"" << file << "\": "
        << (S_ISDIR(st.st_mode) ? "it is a folder, not a file." : "it is a pipe, a device or a socket, not a file.")
        << '\n';
    return true;
}

std::optional<LoadedLyrics> loadLyrics(const std::string& file, std::ostream& err) {
    // The reader matches the name's case as the player does; check the file it will open.
    if (refuseNonFile(lyrics::resolveExistingName(file), err)) {
        return std::nullopt;
    }
    auto table = std::make_unique<lyrics::Sylls>();
    lyrics::Result<lyrics::ReadOutcome> read = lyrics::ReadLyricsFile(file, lyrics::ReadMode::Player, *table);
    if (!read) {
        err << "syllabeat-lyrics: " << read.error() << '\n';
        return std::nullopt;
    }
    return LoadedLyrics{std::move(read).value(), std::move(table)};
}

}  // namespace syllabeat::lyricstool
