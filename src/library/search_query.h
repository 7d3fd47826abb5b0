#pragma once
// What a user typed into the search box, as the FTS5 expressions that find it. Every word is
// quoted, so that quotes, AND, OR, NOT, NEAR, *, ^ and : in it are only text: no input can
// make an SQL error or ask for another query.

#include <string>
#include <string_view>

namespace syllabeat::library {

struct SearchQuery {
    std::string key;    // the whole query folded, for the titles and artists that begin with it
    std::string words;  // for songs_words: each word a prefix ("" when there are none)
    std::string runs;   // for songs_runs: runs of 3 or more characters of unspaced scripts
    std::string grams;  // for songs_grams: runs of 1 or 2 such characters
    bool empty() const { return words.empty() && runs.empty() && grams.empty(); }
};

SearchQuery parseSearchQuery(std::string_view typed);

}  // namespace syllabeat::library
