// ASS out: a minimal [Script Info], one style and one Dialogue line per lyrics line, each
// syllable preceded by {\kNN}, its length in centiseconds. Before its time a syllable shows
// in the style's secondary colour (white), from its time on in the primary one (yellow).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "export_lines.h"
#include "formats.h"
#include "lyrics/code_page.h"

namespace syllabeat::interchange::detail {

namespace {

// The last syllable of a line lasts until the next line starts, but not longer than this.
constexpr long long kLongestTailCs = 200;

long long centiseconds(double timeMs) { return std::llround(timeMs / 10.0); }

std::string assTime(long long cs) {
    char text[40];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%02lld", cs / 360000, (cs / 6000) % 60, (cs / 100) % 60,
                  cs % 100);
    return text;
}

// ASS has no escapes of its own. A backslash is followed by a word joiner (U+2060), so that
// "\N", "\n" and "\h" stay text; braces become libass's "\{" and "\}".
std::string escaped(const std::string& utf8) {
    std::string out;
    for (const char c : utf8) {
        if (c == '\\') {
            out += "\\\xE2\x81\xA0";
        } else if (c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

Result<std::string> exportAss(const Song& song) {
    Result<std::vector<double>> times = checkedTimes(song, "ASS");
    if (!times) {
        return Error{times.error()};
    }
    std::string out =
        "[Script Info]\n"
        "; Karaoke lyrics exported by Syllabeat\n";
    out += "Title: " + oneLine(song.header.Songname) + "\n";
    if (!song.header.Writer.empty()) {
        out += "Original Script: " + oneLine(song.header.Writer) + "\n";
    }
    out +=
        "ScriptType: v4.00+\n"
        "WrapStyle: 0\n"
        "ScaledBorderAndShadow: yes\n"
        "PlayResX: 1280\n"
        "PlayResY: 720\n"
        "\n"
        "[V4+ Styles]\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
        "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
        "MarginR, MarginV, Encoding\n"
        "Style: Default,Arial,48,&H0000FFFF,&H00FFFFFF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,1,2,40,40,40,1\n"
        "\n"
        "[Events]\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

    const std::vector<Line> lines = splitIntoLines(song, times.value(), HeldNotes::JoinSyllable);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::vector<Piece>& pieces = lines[l].pieces;
        const long long start = centiseconds(pieces.front().timeMs);
        const long long lastStart = centiseconds(pieces.back().timeMs);
        const long long tailEnd = l + 1 < lines.size() ? std::min(centiseconds(lines[l + 1].pieces.front().timeMs),
                                                                  lastStart + kLongestTailCs)
                                                       : lastStart + kLongestTailCs;
        std::string text;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            const long long from = centiseconds(pieces[p].timeMs);
            const long long to = p + 1 < pieces.size() ? centiseconds(pieces[p + 1].timeMs) : std::max(tailEnd, from);
            text += "{\\k" + std::to_string(to - from) + "}" + escaped(pieces[p].text);
        }
        const long long end = std::max(tailEnd, lastStart);
        out += "Dialogue: 0," + assTime(start) + "," + assTime(end) + ",Default,,0,0,0,," + text + "\n";
    }
    return out;
}

}  // namespace syllabeat::interchange::detail
