#pragma once
// The search index (songs_words) follows the songs table through these calls, never through
// triggers: FTS5 writes its pending words to disk at every statement savepoint, and a
// trigger gave every song inserted a savepoint and a segment of its own, which made a first
// scan five times slower than indexing a whole batch in one statement.

#include <cstdint>

#include "library/database.h"

namespace syllabeat::library {

// Indexes every song whose id is firstId or more (the ones inserted by this transaction).
Result<bool> indexSongsFrom(Database& db, std::int64_t firstId);
Result<bool> indexSong(Database& db, std::int64_t id);
// Before a song's row changes or goes: its words leave the index.
Result<bool> unindexSong(Database& db, std::int64_t id);
Result<bool> unindexFolder(Database& db, std::int64_t folderId);
// The songs of directories not seen by the scan of that generation.
Result<bool> unindexGoneDirectories(Database& db, std::int64_t folderId, std::int64_t generation);

}  // namespace syllabeat::library
