#include "lyrics_tool.h"

#include <ostream>

#include "commands.h"

namespace syllabeat::lyricstool {

namespace {

constexpr const char* kHelp =
    "syllabeat-lyrics: inspect and convert Syllabeat lyrics files (.sbt)\n"
    "\n"
    "  show FILE          the header and a numbered table of the syllables: time in ms and\n"
    "                     text, line ends shown as \\r and \\n\n"
    "  check FILE         lists problems to fix: syllables without a time, times that are\n"
    "                     not numbers or go backwards, fields the file's end cut off, more\n"
    "                     than 10000 records; exit 1 when it found any\n"
    "  json FILE          the file as JSON (UTF-8) on standard output; its \"audio\" is an\n"
    "                     absolute name\n"
    "  from-json IN.json  writes the lyrics file that the JSON describes (its \"audio\" name\n"
    "                     with the last three characters replaced by \"sbt\"; a relative name\n"
    "                     is taken from IN.json's folder) and prints the name written\n"
    "  convert IN OUT [--from FORMAT] [--to FORMAT] [--audio AUDIO] [--part N]\n"
    "          [--encoding NAME] [--fit-code-page]\n"
    "                     converts a song between karaoke formats and prints the name written.\n"
    "                     Formats by extension: .sbt lyrics file, .lrc LRC, .txt UltraStar,\n"
    "                     .kar/.mid karaoke MIDI (read only), .ass ASS karaoke (written only),\n"
    "                     .json the json command's shape. --from and --to force a format:\n"
    "                     sbt, lrc, elrc (enhanced LRC, word times), ultrastar, midi, ass, json.\n"
    "                     Texts are read as UTF-8 or UTF-16 (with a byte-order mark), in the\n"
    "                     encoding an UltraStar #ENCODING names, else as Windows-1252, and\n"
    "                     keep every character, in any script. Text that is not UTF-8 (a\n"
    "                     karaoke MIDI's, an LRC's or UltraStar's without a byte-order mark)\n"
    "                     is read in the encoding --encoding NAME gives instead (SHIFT_JIS,\n"
    "                     WINDOWS-1251, GB18030, BIG5, EUC-KR, CP949..., as iconv -l lists\n"
    "                     them; it wins over #ENCODING). A .sbt OUT is Windows-1252 when every\n"
    "                     text fits, else UTF-8 after a byte-order mark. --fit-code-page folds\n"
    "                     compatibility forms (a full-width \"!\", typographic spaces) into\n"
    "                     Windows-1252 with a warning each, when that lets every text fit;\n"
    "                     when a character still does not fit, nothing is folded, the file is\n"
    "                     UTF-8 and a warning names the character. Warnings go to standard error.\n"
    "                     A duet (UltraStar P1, P2) gives its first part, with a warning;\n"
    "                     --part N takes part N instead, --part all every part in time order.\n"
    "                     OUT is never the input file itself, and nothing is written when the\n"
    "                     conversion fails.\n"
    "                     A .sbt OUT is written as the editor saves it. Without --audio its tag\n"
    "                     comes from the input's audio file (a karaoke MIDI is its own,\n"
    "                     UltraStar's #MP3, a lyrics file's tag), else it is the neutral SBT.\n"
    "                     With --audio AUDIO the tag comes from AUDIO and OUT must be the\n"
    "                     lyrics file the player looks for beside it: AUDIO with its last three\n"
    "                     characters replaced by \"sbt\". --audio also sets the audio file that\n"
    "                     UltraStar (#MP3) and JSON output name.\n"
    "  snap SONG.sbt [--audio FILE] [--window MS] [--lag MS] [--dry-run]\n"
    "                     moves each timed syllable to where it starts in its song, among the\n"
    "                     onsets within MS milliseconds (--window, default 120), keeping\n"
    "                     the syllables in order, and saves the file. --lag MS first makes every\n"
    "                     time that much earlier (never before the syllable before), for presses\n"
    "                     made late. The song is the audio file the lyrics file's tag names\n"
    "                     beside it (letter case aside), or --audio FILE, which a file with the\n"
    "                     neutral tag SBT needs. Prints each move and how many moved;\n"
    "                     --dry-run prints the same and saves nothing. Untimed syllables and\n"
    "                     the header stay as they are.\n"
    "\n"
    "Exit status: 0 done, 1 problems found (check), the file could not be saved\n"
    "(from-json, snap) or made (convert: the song cannot be written in OUT's format, or writing\n"
    "failed), or the song could not be read (snap), 2 a file that cannot be read or imported\n"
    "(convert: also OUT being IN, or an --encoding iconv does not know; snap: a lyrics file\n"
    "with the neutral tag and no --audio) or a usage error.\n";

int usage(std::ostream& err, const std::string& complaint) {
    if (!complaint.empty()) {
        err << "syllabeat-lyrics: " << complaint << '\n';
    }
    err << kUsage;
    return kExitUnreadable;
}

}  // namespace

int runLyricsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kHelp;
        return kExitOk;
    }
    if (args.empty()) {
        return usage(err, "");
    }
    const std::string& command = args[0];
    if (command == "convert") {
        return convertCommand(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    if (command == "snap") {
        return snapCommand(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    using Command = int (*)(const std::string&, std::ostream&, std::ostream&);
    Command run = nullptr;
    if (command == "show") {
        run = showCommand;
    } else if (command == "check") {
        run = checkCommand;
    } else if (command == "json") {
        run = jsonCommand;
    } else if (command == "from-json") {
        run = fromJsonCommand;
    } else {
        return usage(err, "unknown command \"" + command + "\"");
    }
    if (args.size() != 2) {
        return usage(err, command + " takes exactly one file name");
    }
    return run(args[1], out, err);
}

}  // namespace syllabeat::lyricstool
