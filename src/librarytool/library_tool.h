#pragma once
// The syllabeat-library command line, as a function the tests can call.

#include <iosfwd>
#include <string>
#include <vector>

namespace syllabeat::librarytool {

// Exit codes: 0 done, 1 the library could not be opened or changed (damaged, locked, not a
// library, a song or position that is not there, an empty queue for next), 2 a usage error.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// args are the words after the program's name; in is what search --stdin reads.
int runLibraryTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace syllabeat::librarytool
