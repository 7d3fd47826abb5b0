// LRC out: ID tags for the header, one [mm:ss.xx] line per lyrics line; the enhanced form
// puts a <mm:ss.xx> word tag before every syllable.
#include "export_lines.h"
#include "formats.h"
#include "lyrics/code_page.h"

namespace syllabeat::interchange::detail {

namespace {

void idTag(std::string& out, const char* key, const std::string& value) {
    if (!value.empty()) {
        out += std::string("[") + key + ":" + oneLine(value) + "]\n";
    }
}

}  // namespace

Result<std::string> exportLrc(const Song& song, bool enhanced) {
    Result<std::vector<double>> times = checkedTimes(song, enhanced ? "enhanced LRC" : "LRC");
    if (!times) {
        return Error{times.error()};
    }
    std::string out;
    idTag(out, "ti", song.header.Songname);
    idTag(out, "ar", song.header.Author);
    idTag(out, "by", song.header.Writer);
    for (const Line& line : splitIntoLines(song, times.value(), HeldNotes::JoinSyllable)) {
        out += "[" + describeTime(line.pieces.front().timeMs) + "]";
        for (const Piece& piece : line.pieces) {
            if (enhanced) {
                out += "<" + describeTime(piece.timeMs) + ">";
            }
            out += piece.text;
        }
        out += "\n";
        out.append(static_cast<std::size_t>(line.blankLinesAfter), '\n');
    }
    return out;
}

}  // namespace syllabeat::interchange::detail
