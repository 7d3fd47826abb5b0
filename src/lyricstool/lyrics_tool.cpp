#include "lyrics_tool.h"

#include <ostream>

#include "commands.h"

namespace syllabeat::lyricstool {

namespace {

constexpr const char* kUsage =
    "usage: syllabeat-lyrics show FILE | check FILE | json FILE | from-json IN.json | --help\n";

constexpr const char* kHelp =
    "syllabeat-lyrics: inspect and convert Syllabeat lyrics files (.sbt)\n"
    "\n"
    "  show FILE          the header and a numbered table of the syllables: time in ms and\n"
    "                     text, line ends shown as \\r and \\n\n"
    "  check FILE         lists problems to fix: syllables without a time, times that are\n"
    "                     not numbers or go backwards, fields the file's end cut off, more\n"
    "                     than 10000 records; exit 1 when it found any\n"
    "  json FILE          the file as JSON (UTF-8) on standard output\n"
    "  from-json IN.json  writes the lyrics file that the JSON describes (its \"audio\" name\n"
    "                     with the last three characters replaced by \"sbt\") and prints the\n"
    "                     name written\n"
    "\n"
    "Exit status: 0 done, 1 problems found (check) or the file could not be saved\n"
    "(from-json), 2 a file that cannot be read or a usage error.\n";

int Usage(std::ostream& err, const std::string& complaint)
{
    if (!complaint.empty()) {
        err << "syllabeat-lyrics: " << complaint << '\n';
    }
    err << kUsage;
    return kExitUnreadable;
}

}  // namespace

int RunLyricsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kHelp;
        return kExitOk;
    }
    if (args.empty()) {
        return Usage(err, "");
    }
    const std::string& command = args[0];
    using Command = int (*)(const std::string&, std::ostream&, std::ostream&);
    Command run = nullptr;
    if (command == "show") {
        run = ShowCommand;
    } else if (command == "check") {
        run = CheckCommand;
    } else if (command == "json") {
        run = JsonCommand;
    } else if (command == "from-json") {
        run = FromJsonCommand;
    } else {
        return Usage(err, "unknown command \"" + command + "\"");
    }
    if (args.size() != 2) {
        return Usage(err, command + " takes exactly one file name");
    }
    return run(args[1], out, err);
}

}  // namespace syllabeat::lyricstool
