#pragma once
// What a user typed into the search box, as the FTS5 expressions that find it. Every word is
// quoted, so that quotes, AND, OR, NOT, NEAR, *, ^ and : in it are only text: no input can
// make an SQL error or ask for another query.

#include <string>
#include <string_view>

namespace syllabeat::library {

struct SearchQuery {
    std::string key;    // the whole query folded, for the titles and artists that begin with it
    std::string match;  // for songs_words: each word a prefix, each unspaced run anywhere
    bool empty() const { return match.empty(); }
};

SearchQuery parseSearchQuery(std::string_view typed);

}  // namespace syllabeat::library
