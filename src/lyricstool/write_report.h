#pragma once
// How the commands that write a lyrics file tell what the writer did.

#include <iosfwd>

#include "lyrics/lyrics_file.h"

namespace syllabeat::lyricstool {

// The file's name on out and exit 0 when it was written; otherwise the first failure, and
// how many later steps failed with it, on err and exit 1.
int ReportLyricsFileWrite(const lyrics::WriteReport& report, std::ostream& out, std::ostream& err);

}  // namespace syllabeat::lyricstool
