#pragma once
// One function per command of syllabeat-lyrics; each returns the exit code.

#include <iosfwd>
#include <string>
#include <vector>

namespace syllabeat::lyricstool {

constexpr const char* kUsage =
    "usage: syllabeat-lyrics show FILE | check FILE | json FILE | from-json IN.json |\n"
    "                        convert IN OUT [--from FORMAT] [--to FORMAT] [--audio AUDIO] [--part N]\n"
    "                                [--encoding NAME] [--fit-code-page] |\n"
    "                        snap SONG.sbt [--audio FILE] [--window MS] [--lag MS] [--dry-run] | --help\n";

int showCommand(const std::string& file, std::ostream& out, std::ostream& err);
int checkCommand(const std::string& file, std::ostream& out, std::ostream& err);
int jsonCommand(const std::string& file, std::ostream& out, std::ostream& err);
int fromJsonCommand(const std::string& jsonFile, std::ostream& out, std::ostream& err);
// words: what follows "convert" on the command line.
int convertCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
// words: what follows "snap". A build without the audio engine checks them and says it
// cannot read the song.
int snapCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace syllabeat::lyricstool
