#pragma once
// Texts as the search compares them: letter case and accents folded away, so that "Beyonce"
// and "beyoncé" are one key, in every script. Scripts written without spaces between words
// (Chinese, Japanese, Thai, Lao, Khmer, Myanmar) are searched by any run of characters, so
// their runs are kept apart here as well.

#include <string>
#include <string_view>

namespace syllabeat::library {

// Case folded, accents and other combining marks dropped, runs of white space as one space,
// none at either end. Malformed UTF-8 bytes are dropped.
std::string foldText(std::string_view utf8);

// Letter case folded and nothing else, for comparing file names as the player does.
std::string foldCase(std::string_view utf8);

// Whether the character belongs to a script written without spaces.
bool isUnspacedScript(char32_t codePoint);

struct UnspacedRuns {
    std::string uni;  // every character of the runs, as words ("" when there are no runs)
    std::string bi;   // every pair of neighbours in a run, in order, runs apart by a "0"
};

// The runs of unspaced scripts in a folded text.
UnspacedRuns unspacedRuns(std::string_view folded);

}  // namespace syllabeat::library
