/*
 * Fills the songs table directly with SQL and reads back single values, so a test can set up songs
 * and check stored rows without a scan. Both helpers work on an open SQLite handle that stays the
 * caller's.
 */
#pragma once
// Songs for the queue's tests, written into the library's songs table as a scan would leave
// them, and a look at what the queue wrote.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

namespace syllabeat::library::test {

// Returns the new row's id, or -1 when the insert fails, so callers check for a value above 0. No
// length is stored as NULL.
inline std::int64_t insertSong(sqlite3* db, const std::string& title, const std::string& artist,
                               std::optional<std::int64_t> lengthMs) {
    // OR IGNORE lets repeated calls share folder 1, which the song row refers to.
    sqlite3_exec(db, "INSERT OR IGNORE INTO folders(id, path) VALUES (1, '/songs')", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // ?1 is bound once and used throughout: "Alpha" gives the path /songs/Alpha.sbt and the key
    // "alpha".
    sqlite3_prepare_v2(
        db,
        "INSERT INTO songs(folder_id, dir, path, stem, format, title, artist, title_key, artist_key, "
        "signature, size, mtime_ns, length_ms) "
        "VALUES (1, '', '/songs/' || ?1 || '.sbt', ?1, 'sbt', ?1, ?2, lower(?1), lower(?2), 0, 0, 0, ?3)",
        -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, title.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, artist.c_str(), -1, SQLITE_TRANSIENT);
    if (lengthMs) {
        sqlite3_bind_int64(stmt, 3, *lengthMs);
    } else {
        sqlite3_bind_null(stmt, 3);
    }
    const int code = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return code == SQLITE_DONE ? sqlite3_last_insert_rowid(db) : -1;
}

// Gives "(no row)" both for an empty result and for SQL that fails to prepare, and "NULL" for a
// null value.
inline std::string firstText(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string text = "(no row)";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Copied now, because finalizing the statement frees the bytes.
        text = bytes ? bytes : "NULL";
    }
    sqlite3_finalize(stmt);
    return text;
}

}  // namespace syllabeat::library::test
