#include "library/schema.h"

#include <string>

namespace syllabeat::library {

namespace {

// songs.path is the file the player opens; dir is its folder, so that a scan reads what it
// holds of one directory with one indexed query. title_key and artist_key are the texts
// folded (case, accents) for the exact-prefix order of the search. Songs carry no mark of
// the last scan: a directory's rows are compared with what is on disk when it is read, and
// a directory that is gone is found through dirs, which notes when each was last seen.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS folders(
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL UNIQUE,
  missing INTEGER NOT NULL DEFAULT 0,
  scan_complete INTEGER NOT NULL DEFAULT 0,
  scan_generation INTEGER NOT NULL DEFAULT 0,
  scan_running INTEGER NOT NULL DEFAULT 0,
  resume_after TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS dirs(
  id INTEGER PRIMARY KEY,
  folder_id INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,
  path TEXT NOT NULL,
  seen_generation INTEGER NOT NULL,
  UNIQUE(folder_id, path)
);
CREATE TABLE IF NOT EXISTS songs(
  id INTEGER PRIMARY KEY,
  folder_id INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,
  dir TEXT NOT NULL,
  path TEXT NOT NULL UNIQUE,
  stem TEXT NOT NULL,
  format TEXT NOT NULL,
  title TEXT NOT NULL,
  artist TEXT NOT NULL,
  title_key TEXT NOT NULL,
  artist_key TEXT NOT NULL,
  audio TEXT NOT NULL DEFAULT '',
  zip_member TEXT NOT NULL DEFAULT '',
  signature INTEGER NOT NULL,
  size INTEGER NOT NULL,
  mtime_ns INTEGER NOT NULL,
  length_ms INTEGER,
  length_problem TEXT NOT NULL DEFAULT '',
  missing INTEGER NOT NULL DEFAULT 0,
  problem TEXT NOT NULL DEFAULT '',
  uni TEXT NOT NULL DEFAULT '',
  bi TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS songs_dir ON songs(folder_id, dir);
CREATE INDEX IF NOT EXISTS songs_title_key ON songs(title_key);
CREATE INDEX IF NOT EXISTS songs_artist_key ON songs(artist_key);
CREATE INDEX IF NOT EXISTS songs_no_length ON songs(id) WHERE length_ms IS NULL AND length_problem = '';
CREATE TABLE IF NOT EXISTS problems(
  id INTEGER PRIMARY KEY,
  folder_id INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,
  dir TEXT NOT NULL,
  path TEXT NOT NULL UNIQUE,
  stem TEXT NOT NULL,
  signature INTEGER NOT NULL,
  reason TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS problems_dir ON problems(folder_id, dir);

-- Words of titles and artists, folded as the queries are (unicode61 takes the accents off
-- Latin letters only, not Greek or Cyrillic ones), with prefixes of 1 to 3 characters
-- indexed, so that what a guest types answers from the index at every keystroke. Scripts
-- written without spaces (Chinese, Japanese, Thai...) are matched anywhere inside their runs:
-- uni holds each character of the runs as a word, bi each pair of neighbours in order, so
-- that one character is a word of uni, two are a word of bi, and more are the phrase of
-- their pairs in bi. All of it in one table, so that a query mixing both kinds of script is
-- one MATCH that FTS5 intersects inside its index. song_index.cpp keeps it in step with songs.
CREATE VIRTUAL TABLE IF NOT EXISTS songs_words USING fts5(
  title_key, artist_key, uni, bi, content='songs', content_rowid='id',
  tokenize='unicode61 remove_diacritics 2', prefix='1 2 3');

)sql";

}  // namespace

Result<bool> applySchema(Database& db) {
    auto readVersion = [&db] {
        sqlite3_stmt* stmt = nullptr;
        int version = 0;
        if (sqlite3_prepare_v2(db.handle(), "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            version = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return version;
    };
    auto newer = [&db] {
        return Error{"The song library " + db.path() +
                     " was written by a newer version of Syllabeat; it was left as it is. Use that "
                     "version, or another library file."};
    };
    // A library already at this version is only read: a search or a look at the queue must
    // not wait behind another program's scan for a write lock it does not need.
    const int found = readVersion();
    if (found == kSchemaVersion) return true;
    if (found > kSchemaVersion) return newer();
    return db.inTransaction([&]() -> Result<bool> {
        const int version = readVersion();
        if (version > kSchemaVersion) return newer();
        if (version == kSchemaVersion) return true;
        Result<bool> made = db.exec(kSchema);
        if (!made) return made;
        return db.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    });
}

}  // namespace syllabeat::library
