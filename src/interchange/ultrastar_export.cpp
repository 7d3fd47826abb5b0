// UltraStar TXT out, version 1.0.0 in UTF-8. The BPM is the coarsest of a few whose beat grid
// holds every time to within 1 ms, counted from a #GAP at the first syllable; pitches are 0
// (we know none); a note lasts until the next one begins.
#include <algorithm>
#include <array>
#include <cmath>

#include "export_lines.h"
#include "formats.h"
#include "lyrics/code_page.h"

namespace syllabeat::interchange::detail {

namespace {

// Beat lengths 60000 / (BPM * 4) of 50, 40, 30, 25, 20, 15, 12, 10, 8, 6, 5, 4, 3, 2 and 1 ms.
constexpr std::array kBpmChoices{300, 375, 500, 600, 750, 1000, 1250, 1500, 1875, 2500, 3000, 3750, 5000, 7500, 15000};
constexpr double kMaxShiftMs = 1.0;
constexpr double kLastNoteMs = 1000.0;  // the last note has no next one to last until

double msPerBeat(int bpm) { return 60000.0 / (bpm * 4.0); }

int chooseBpm(const std::vector<double>& times, double gapMs) {
    for (const int bpm : kBpmChoices) {
        const double beatMs = msPerBeat(bpm);
        bool fits = true;
        for (const double t : times) {
            const double onGrid = gapMs + std::round((t - gapMs) / beatMs) * beatMs;
            if (std::fabs(onGrid - t) > kMaxShiftMs + 1e-9) {
                fits = false;
                break;
            }
        }
        if (fits) {
            return bpm;
        }
    }
    return kBpmChoices.back();
}

void headerLine(std::string& out, const char* key, const std::string& utf8) {
    if (!utf8.empty()) {
        out += std::string("#") + key + ":" + utf8 + "\n";
    }
}

bool isYear(std::string_view text) {
    return text.size() == 4 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Result<std::string> exportUltraStar(const Song& song) {
    Result<std::vector<double>> times = checkedTimes(song, "UltraStar");
    if (!times) {
        return Error{times.error()};
    }
    const std::vector<Line> lines = splitIntoLines(song, times.value(), HeldNotes::Keep);
    std::vector<double> pieceTimes;
    for (const Line& line : lines) {
        for (const Piece& piece : line.pieces) {
            pieceTimes.push_back(piece.timeMs);
        }
    }
    const double gapMs = pieceTimes.empty() ? 0.0 : std::round(pieceTimes.front());
    const int bpm = chooseBpm(pieceTimes, gapMs);
    const double beatMs = msPerBeat(bpm);
    auto beatOf = [&](double t) { return std::llround((t - gapMs) / beatMs); };

    // Readers that find neither a version nor an encoding take the file for Windows-1252.
    std::string out = "#VERSION:1.0.0\n#ENCODING:UTF8\n";
    headerLine(out, "TITLE", oneLine(song.header.Songname));
    headerLine(out, "ARTIST", oneLine(song.header.Author));
    // #YEAR holds a year only; the copyright a lyrics file may hold there goes in a comment.
    const std::string copyrightOrYear = std::string(trimSpaces(oneLine(song.header.CYear)));
    headerLine(out, isYear(copyrightOrYear) ? "YEAR" : "COMMENT", copyrightOrYear);
    headerLine(out, "CREATOR", oneLine(song.header.Writer));
    headerLine(out, "MP3", baseName(song.audio));  // UltraStar looks beside the .txt
    out += "#BPM:" + std::to_string(bpm) + "\n";
    out += "#GAP:" + std::to_string(std::llround(gapMs)) + "\n";

    std::size_t next = 0;  // index into pieceTimes of the piece being written
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (const Piece& piece : lines[l].pieces) {
            const long long beat = beatOf(piece.timeMs);
            ++next;
            const long long end =
                next < pieceTimes.size() ? beatOf(pieceTimes[next]) : beat + std::llround(kLastNoteMs / beatMs);
            out += ": " + std::to_string(beat) + " " + std::to_string(end - beat) + " 0 " + piece.text + "\n";
        }
        if (l + 1 < lines.size()) {
            out += "- " + std::to_string(beatOf(lines[l + 1].pieces.front().timeMs)) + "\n";
        }
    }
    out += "E\n";
    return out;
}

}  // namespace syllabeat::interchange::detail
