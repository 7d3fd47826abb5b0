#include "program_options.h"

namespace syllabeat::app {

namespace {

constexpr const char* kUsage =
    "Usage: syllabeat [FILE]\n"
    "       syllabeat --help | --version\n"
    "\n"
    "Plays a song and highlights the syllable being sung in its lyrics.\n"
    "FILE is a lyrics file (.sbt) or an audio file (MP3, WAV, MID, AIF, WMA, AU) whose\n"
    "lyrics file lies beside it, named like it with its last three characters replaced\n"
    "by \"sbt\". The whole command line is one file name: spaces need no quotes.\n"
    "\n"
    "Edit/New... in the player makes or changes a song's lyrics file.\n"
    "\n"
    "Environment:\n"
    "  SYLLABEAT_AUDIO=null  play silently on an internal clock, without a sound device\n"
    "\n"
    "See also: syllabeat-lyrics(1), which shows, checks and converts lyrics files.\n";

}  // namespace

std::optional<int> answerInformationalOption(const std::vector<std::string>& arguments, std::ostream& out) {
    // Only a lone option counts: a file may well be called "--help.mp3", and a longer line
    // is a file name whose words the player joins.
    if (arguments.size() != 1) return std::nullopt;
    const std::string& word = arguments.front();
    if (word == "--help" || word == "-h") {
        out << kUsage;
        return 0;
    }
    if (word == "--version") {
        out << "syllabeat " << SYLLABEAT_VERSION << "\n"
            << "Copyright (C) 2026 the Syllabeat developers\n"
            << "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            << "This is free software: you are free to change and redistribute it.\n"
            << "There is NO WARRANTY, to the extent permitted by law.\n";
        return 0;
    }
    return std::nullopt;
}

}  // namespace syllabeat::app
