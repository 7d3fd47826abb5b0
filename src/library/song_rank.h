#pragma once
// song_rank(songs_words): the order of search matches, registered on each connection that
// searches. Like bm25 without the rarity of each word: bm25 walks every matching row of each
// word to weigh it, which for a prefix of one or two letters is most of the library and cost
// milliseconds per query; a karaoke title's words are few, so where they match counts more.

#include <sqlite3.h>

#include <string>

namespace syllabeat::library {

// Smaller is better. A word in the title counts for 10, in the artist's name for 4, an
// unspaced run anywhere for 6; a title that begins with a word of the query gains 5; each word
// of the title beyond the ones matched costs 0.5, so that "Love" comes before "Love Me
// Tender".
bool registerSongRank(sqlite3* db, std::string& error);

}  // namespace syllabeat::library
