#include "export_lines.h"

#include <cmath>

#include "import_support.h"
#include "lyrics/code_page.h"

namespace syllabeat::interchange::detail {

namespace {

std::string named(const Song& song, std::size_t index) {
    std::string text = song.syllables[index].text;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
        text.pop_back();
    }
    return "Syllable " + std::to_string(index + 1) + " (\"" + text + "\")";
}

}  // namespace

Result<std::vector<double>> checkedTimes(const Song& song, std::string_view formatTitle) {
    std::vector<double> times;
    times.reserve(song.syllables.size());
    const std::string cannot = "; it cannot be exported to " + std::string(formatTitle) + ".";
    for (std::size_t i = 0; i < song.syllables.size(); ++i) {
        const std::optional<double> ms = timeMs(song.syllables[i]);
        if (!ms) {
            const lyrics::SlotValue& cell = song.syllables[i].time;
            return Error{
                named(song, i) +
                (cell.isEmpty() ? " has no time" : " has the time \"" + cell.text() + "\", which is not a number") +
                cannot};
        }
        if (*ms < 0) {
            return Error{named(song, i) + " has a time before the start (" + std::to_string(std::llround(*ms)) +
                         " ms)" + cannot};
        }
        if (!times.empty() && *ms < times.back()) {
            return Error{named(song, i) + " is timed at " + describeTime(*ms) + ", before the syllable ahead of it (" +
                         describeTime(times.back()) + ")" + cannot};
        }
        times.push_back(*ms);
    }
    return times;
}

std::vector<Line> splitIntoLines(const Song& song, const std::vector<double>& times, HeldNotes held) {
    std::vector<Line> lines;
    Line current;
    bool onlyHeldNotes = false;  // the line so far held only notes whose "~" was left out
    auto endLine = [&] {
        if (!current.pieces.empty()) {
            lines.push_back(std::move(current));
            current = Line{};
        } else if (!lines.empty() && !onlyHeldNotes) {
            ++lines.back().blankLinesAfter;
        }
        onlyHeldNotes = false;
    };
    for (std::size_t i = 0; i < song.syllables.size(); ++i) {
        const std::string& text = song.syllables[i].text;
        std::size_t start = 0;
        std::size_t at = 0;
        auto addPiece = [&](std::size_t end) {
            if (end <= start) return;
            std::string piece = text.substr(start, end - start);
            if (held == HeldNotes::JoinSyllable && piece.front() == '~') {
                piece.erase(0, 1);
                if (!current.pieces.empty()) {
                    current.pieces.back().text += piece;
                    return;
                }
                if (piece.empty()) {  // a held note that starts its line holds nothing to show
                    onlyHeldNotes = true;
                    return;
                }
            }
            current.pieces.push_back(Piece{std::move(piece), times[i], static_cast<int>(i + 1)});
        };
        while (at < text.size()) {
            if (text[at] == '\r' || text[at] == '\n') {
                addPiece(at);
                at += (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
                start = at;
                endLine();
            } else {
                ++at;
            }
        }
        addPiece(text.size());
    }
    if (!current.pieces.empty()) {
        lines.push_back(std::move(current));
    }
    return lines;
}

std::string oneLine(const std::string& bytes) {
    std::string text = bytes;
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

}  // namespace syllabeat::interchange::detail
