#pragma once
// One function per command of syllabeat-lyrics; each returns the exit code.

#include <iosfwd>
#include <string>

namespace syllabeat::lyricstool {

int ShowCommand(const std::string& file, std::ostream& out, std::ostream& err);
int CheckCommand(const std::string& file, std::ostream& out, std::ostream& err);
int JsonCommand(const std::string& file, std::ostream& out, std::ostream& err);
int FromJsonCommand(const std::string& jsonFile, std::ostream& out, std::ostream& err);

}  // namespace syllabeat::lyricstool
