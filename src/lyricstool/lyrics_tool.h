#pragma once
// The syllabeat-lyrics command line, as a function the tests can call.

#include <iosfwd>
#include <string>
#include <vector>

namespace syllabeat::lyricstool {

// Exit codes: 0 done (check: no problems), 1 check found problems, from-json or snap could
// not save, convert could not make OUT, or snap could not read the song, 2 a file that cannot
// be read or imported (convert: also text the code page cannot hold, or OUT being IN; snap:
// a neutral lyrics file without --audio) or a usage error.
constexpr int kExitOk = 0;
constexpr int kExitFindings = 1;
constexpr int kExitUnreadable = 2;

// args are the words after the program's name.
int runLyricsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace syllabeat::lyricstool
