#pragma once
// Internal: a song as the timed formats write it, line by line.

#include <string>
#include <string_view>
#include <vector>

#include "interchange/song.h"

namespace syllabeat::interchange::detail {

// One syllable's text within a line (without line ends) and its time.
struct Piece {
    std::string text;  // 8-bit bytes
    double timeMs = 0;
    int syllable = 0;  // 1-based, for messages
};

struct Line {
    std::vector<Piece> pieces;  // never empty
    int blankLinesAfter = 0;    // empty lines of the lyrics text that follow it
};

// The song's times, checked: every syllable timed, none before 0, none earlier than the one
// before it. The message names the format and the first syllable that fails.
Result<std::vector<double>> checkedTimes(const Song& song, std::string_view formatTitle);

// What to do with UltraStar's "~", a note that holds the vowel of the syllable before it.
enum class HeldNotes {
    Keep,          // as a piece of its own, "~" and all (UltraStar writes them so)
    JoinSyllable,  // its text, without the "~", added to the piece before it in its line
};

// The lyrics text cut into lines at its line ends (CR LF, and a lone CR or LF); a syllable
// whose text holds a line end inside gives a piece to each line, with its own time. Empty
// pieces are left out; empty lines count as blankLinesAfter of the line before them.
std::vector<Line> splitIntoLines(const Song& song, const std::vector<double>& times, HeldNotes held);

// A header text as one line of UTF-8: its line ends become spaces.
std::string oneLine(const std::string& bytes);

}  // namespace syllabeat::interchange::detail
