#pragma once
// How the commands that write a file tell what the writer did.

#include <iosfwd>
#include <string>

#include "lyrics/lyrics_file.h"

namespace syllabeat::lyricstool {

// What a failed save kept, for a user: "Nothing was written; "<file>" is unchanged." when the
// file exists (without its first clause when the message before it said so already), else
// "No file was made.". A failed save never touches the file, so it is as it was.
std::string keptAfterFailedSave(const std::string& file, bool saidNothingWritten);

// The file's name on out and exit 0 when it was written; otherwise why it was not and what
// was kept, on err, and exit 1.
int reportLyricsFileWrite(const lyrics::WriteReport& report, std::ostream& out, std::ostream& err);

}  // namespace syllabeat::lyricstool
