// json FILE: the lyrics file as JSON, texts in UTF-8.
#include <filesystem>
#include <ostream>

#include "commands.h"
#include "interchange/json_format.h"
#include "lyrics_tool.h"
#include "read_for_tool.h"

namespace syllabeat::lyricstool {

int jsonCommand(const std::string& file, std::ostream& out, std::ostream& err) {
    const std::optional<LoadedLyrics> loaded = loadLyrics(file, err);
    if (!loaded) {
        return kExitUnreadable;
    }
    const lyrics::ReadOutcome& read = loaded->outcome;
    // The audio name as the tag builds it from the name given, without case matching: the
    // document says what the file names, not what happens to lie beside it. A relative name
    // is made absolute: from-json takes a relative name as one beside the document, which
    // may be kept anywhere.
    const std::string lyricsFile = file.starts_with('/') ? file : std::filesystem::absolute(file).string();
    const interchange::Song song = interchange::songFromTable(read.header, *loaded->table, read.records,
                                                              lyrics::AudioFileFromTag(lyricsFile, read.header.Tag));
    out << interchange::songToJson(song, read.endedBeforeSongname) << '\n';
    return kExitOk;
}

}  // namespace syllabeat::lyricstool
