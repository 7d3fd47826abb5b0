#pragma once
// One function per command of syllabeat-lyrics; each returns the exit code.

#include <iosfwd>
#include <string>
#include <vector>

namespace syllabeat::lyricstool {

constexpr const char* kUsage =
    "usage: syllabeat-lyrics show FILE | check FILE | json FILE | from-json IN.json |\n"
    "                        convert IN OUT [--from FORMAT] [--to FORMAT] [--audio AUDIO] | --help\n";

int ShowCommand(const std::string& file, std::ostream& out, std::ostream& err);
int CheckCommand(const std::string& file, std::ostream& out, std::ostream& err);
int JsonCommand(const std::string& file, std::ostream& out, std::ostream& err);
int FromJsonCommand(const std::string& jsonFile, std::ostream& out, std::ostream& err);
// words: what follows "convert" on the command line.
int ConvertCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace syllabeat::lyricstool
