#pragma once
// Internal knobs of the lyrics writer for its benchmark; the program and the tests
// call WriteLyricsFile of lyrics_file.h, which syncs.

#include "lyrics_file.h"

namespace syllabeat::lyrics {

struct WriteOptions {
    // fsync the file and its folder before and after the rename. Off only to measure the
    // writer's own work apart from the disk's.
    bool syncToDisk = true;
};

WriteReport WriteLyricsFile(const WriteOptions& options, const std::string& audioFileName, bool neutral,
                            const LyricsHeader& header, const Sylls& table, int n,
                            FileEncoding encoding = FileEncoding::Choose);

}  // namespace syllabeat::lyrics
