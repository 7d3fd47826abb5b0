#pragma once
// Title and artist from a song's file name, for files whose header names neither: karaoke
// discs are ripped as "SC8125-01 - Artist - Title", other songs as "Artist - Title" or the
// title alone.

#include <string>
#include <string_view>

namespace syllabeat::library {

struct NamedSong {
    std::string artist;
    std::string title;
    bool operator==(const NamedSong&) const = default;
};

// From the file's name without its folder and type ("SC8125-01 - Artist - Title").
NamedSong songFromFileName(std::string_view stem);

// Whether the text is a disc's track code such as "SC8125-01", "SF001-05" or "ZOOM1234-05".
bool isDiscCode(std::string_view text);

}  // namespace syllabeat::library
