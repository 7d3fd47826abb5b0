#include "read_for_tool.h"

#include <ostream>

namespace syllabeat::lyricstool {

std::optional<LoadedLyrics> LoadLyrics(const std::string& file, std::ostream& err)
{
    auto table = std::make_unique<lyrics::Sylls>();
    lyrics::Result<lyrics::ReadOutcome> read = lyrics::ReadLyricsFile(file, lyrics::ReadMode::Player, *table);
    if (!read) {
        err << "syllabeat-lyrics: " << read.error() << '\n';
        return std::nullopt;
    }
    return LoadedLyrics{std::move(read).value(), std::move(table)};
}

}  // namespace syllabeat::lyricstool
