#include "program_options.h"

#include <cctype>

#include "player/slider_ranges.h"

namespace syllabeat::app {

namespace {

constexpr const char* kUsage =
    "Usage: syllabeat [--key=N] [--speed=R] [--vocals=PERCENT] [--] [FILE]\n"
    "       syllabeat --help | --version\n"
    "\n"
    "Plays a song and highlights the syllable being sung in its lyrics.\n"
    "FILE is a lyrics file (.sbt) or an audio file (MP3, WAV, MID, AIF, WMA, AU) whose\n"
    "lyrics file lies beside it, named like it with its last three characters replaced\n"
    "by \"sbt\". FILE may also be an MP3+CDG song: a .cdg file with its audio of the same\n"
    "name beside it, an audio file with a .cdg beside it and no lyrics file, or a .zip\n"
    "holding one such pair. FILE may also hold another karaoke tool's lyrics: LRC or\n"
    "enhanced LRC (.lrc), UltraStar (.txt), karaoke MIDI (.kar, .mid, its own audio) or\n"
    "the lyrics tool's JSON (.json), played with the audio file the format names, else the\n"
    "one of the same name; they are read, never written. An audio file alone shows the\n"
    "first of .sbt, .cdg, .kar, .txt, .lrc and .json beside it. Everything after the\n"
    "options is one file name: spaces need no quotes.\n"
    "\n"
    "Options:\n"
    "  --key=N     start N semitones up or down, -6 to +6 (0 is the song's own key)\n"
    "  --speed=R   start at R times the normal speed, 0.1 to 2.2 in steps of 0.1\n"
    "  --vocals=PERCENT\n"
    "              keep this much of the voice panned to the centre, 0 to 100 (100 plays\n"
    "              the song as it is, 0 lowers the singer as far as it goes)\n"
    "  --remote=PORT\n"
    "              let guests request songs from their phones on the local network, on\n"
    "              port PORT (1 to 65535); prints the address phones open, with its code\n"
    "  --          end of the options: a file name that starts with a dash follows\n"
    "  -h, --help  show this help\n"
    "  --version   show the version\n"
    "\n"
    "Edit/New... in the player makes or changes a song's lyrics file. An UltraStar song that\n"
    "names #VOCALS and #INSTRUMENTAL plays its instrumental; Ctrl+G switches to its vocals\n"
    "and back.\n"
    "\n"
    "Environment:\n"
    "  SYLLABEAT_AUDIO=null  play silently on an internal clock, without a sound device\n"
    "\n"
    "See also: syllabeat-lyrics(1), which shows, checks and converts lyrics files.\n";

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// A whole number with an optional sign, of a few digits: "+2", "-3", "0".
std::optional<int> wholeNumber(const std::string& text) {
    std::size_t at = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    if (at == text.size() || text.size() - at > 4) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}

// A TCP port: digits only, 1 to 65535.
std::optional<int> portNumber(const std::string& text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return std::nullopt;
    return value;
}

// A decimal number in tenths: "1.5" is 15, "2" is 20, "0.50" is 5; nothing for a value
// between two tenths ("1.55") or one that is not a plain decimal.
std::optional<int> tenths(const std::string& text) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || whole.size() > 4) return std::nullopt;
    if (point != std::string::npos && fraction.empty()) return std::nullopt;
    int value = 0;
    for (const char c : whole + fraction) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    for (const char c : whole) value = value * 10 + (c - '0');
    value *= 10;
    if (!fraction.empty()) value += fraction[0] - '0';
    for (std::size_t i = 1; i < fraction.size(); ++i)
        if (fraction[i] != '0') return std::nullopt;
    return value;
}

CommandLine refuse(const std::string& why, std::ostream& err) {
    err << "syllabeat: " << why << "\n\n" << kUsage;
    CommandLine line;
    line.exitStatus = kUsageStatus;
    return line;
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandLine line;
    std::size_t at = 0;
    for (; at < arguments.size(); ++at) {
        const std::string& word = arguments[at];
        if (word == "--") {
            ++at;
            break;
        }
        if (!startsWith(word, "-")) break;
        if (word == "--help" || word == "-h") {
            out << kUsage;
            return CommandLine{0, {}, {}, 0, {}, {}};
        }
        if (word == "--version") {
            out << "syllabeat " << SYLLABEAT_VERSION << "\n"
                << "Copyright (C) 2026 the Syllabeat developers\n"
                << "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                << "This is free software: you are free to change and redistribute it.\n"
                << "There is NO WARRANTY, to the extent permitted by law.\n";
            return CommandLine{0, {}, {}, 0, {}, {}};
        }
        if (word == "--key" || word == "--speed" || word == "--vocals" || word == "--remote")
            return refuse("\"" + word + "\" needs a value, as in " + word +
                              (word == "--key"      ? "=2."
                               : word == "--speed"  ? "=1.5."
                               : word == "--remote" ? "=8123."
                                                    : "=40."),
                          err);
        if (startsWith(word, "--key=")) {
            const auto key = wholeNumber(word.substr(6));
            if (!key || *key < player::kKeyMin || *key > player::kKeyMax)
                return refuse("\"" + word + "\": the key goes from -6 to +6 semitones, in whole semitones.", err);
            line.keySemitones = key;
        } else if (startsWith(word, "--speed=")) {
            const auto speed = tenths(word.substr(8));
            if (!speed || *speed < player::kSpeedMin || *speed > player::kSpeedMax)
                return refuse("\"" + word + "\": the speed goes from 0.1 to 2.2, in steps of 0.1.", err);
            line.speedTenths = speed;
        } else if (startsWith(word, "--vocals=")) {
            const auto vocals = wholeNumber(word.substr(9));
            if (!vocals || word[9] == '+' || word[9] == '-' || *vocals < player::kVocalsMin ||
                *vocals > player::kVocalsMax)
                return refuse("\"" + word + "\": the vocals go from 0 to 100 per cent, in whole per cent.", err);
            line.vocalsPercent = vocals;
        } else if (startsWith(word, "--remote=")) {
            const auto port = portNumber(word.substr(9));
            if (!port) return refuse("\"" + word + "\": the port goes from 1 to 65535.", err);
            line.remotePort = port;
        } else {
            return refuse("unknown option \"" + word + "\". A file name that starts with a dash goes after \"--\".",
                          err);
        }
    }
    line.fileFrom = at;
    return line;
}

}  // namespace syllabeat::app
