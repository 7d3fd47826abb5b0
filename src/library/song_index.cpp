/*
 * Keeps the full-text table songs_words in step with songs by copying or withdrawing whole sets of
 * rows in one SQL statement. Each function adds its own WHERE condition to one of two shared
 * statement heads and hands the text to run, which binds, steps once and reports any failure.
 */
#include "library/song_index.h"

#include <string>

#include "library/sql_row.h"

namespace syllabeat::library {

namespace {

constexpr const char* kIndex =
    "INSERT INTO songs_words(rowid, title_key, artist_key, uni, bi) SELECT id, title_key, artist_key, uni, bi FROM "
    "songs WHERE ";
// FTS5's 'delete' command needs the same text that was indexed, and it is read from songs here, so
// songs must still hold the old values.
constexpr const char* kUnindex =
    "INSERT INTO songs_words(songs_words, rowid, title_key, artist_key, uni, bi) SELECT 'delete', id, title_key, "
    "artist_key, uni, bi FROM songs WHERE ";

Result<bool> run(Database& db, const std::string& sql, std::int64_t first, std::int64_t second = 0) {
    Statement stmt(db.handle(), sql.c_str());
    if (!stmt.ok()) return db.failure(sqlite3_errcode(db.handle()));
    bindInt(stmt.get(), 1, first);
    // Most conditions use only ?1, and then there is no second parameter to bind.
    if (sqlite3_bind_parameter_count(stmt.get()) > 1) bindInt(stmt.get(), 2, second);
    const int code = sqlite3_step(stmt.get());
    if (code != SQLITE_DONE) return db.failure(code);
    return true;
}

}  // namespace

Result<bool> indexSongsFrom(Database& db, std::int64_t firstId) {
    return run(db, std::string(kIndex) + "id >= ?1", firstId);
}

Result<bool> indexSong(Database& db, std::int64_t id) { return run(db, std::string(kIndex) + "id = ?1", id); }

Result<bool> unindexSong(Database& db, std::int64_t id) { return run(db, std::string(kUnindex) + "id = ?1", id); }

Result<bool> unindexFolder(Database& db, std::int64_t folderId) {
    return run(db, std::string(kUnindex) + "folder_id = ?1", folderId);
}

// The subquery reads dirs, so the rows of the gone directories must still be there when this runs.
Result<bool> unindexGoneDirectories(Database& db, std::int64_t folderId, std::int64_t generation) {
    return run(db,
               std::string(kUnindex) +
                   "folder_id = ?1 AND dir IN (SELECT path FROM dirs WHERE folder_id = ?1 AND seen_generation < ?2)",
               folderId, generation);
}

}  // namespace syllabeat::library
