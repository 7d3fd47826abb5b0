// The program's own lyrics file, read as the player reads it.
#include "formats.h"
#include "lyrics/lyrics_file.h"

namespace syllabeat::interchange::detail {

Song importSbt(std::string_view bytes, Warnings& warnings) {
    auto table = std::make_unique<lyrics::Sylls>();
    const lyrics::ReadOutcome read = lyrics::parseLyrics(bytes, *table);
    if (!read.malformedAt.empty()) {
        throw ImportFailure{"The lyrics file is damaged: " + read.malformedAt + " is not valid UTF-8."};
    }
    if (read.endedBeforeSongname) {
        throw ImportFailure{"The lyrics file ends before its song name; it holds no lyrics."};
    }
    if (read.recordsInFile > read.records) {
        warnings.add("The lyrics file holds " + std::to_string(read.recordsInFile) + " records; the first " +
                     std::to_string(read.records) + " were kept.");
    }
    return songFromTable(read.header, *table, read.records);
}

}  // namespace syllabeat::interchange::detail
