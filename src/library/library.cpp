/*
 * Answers the library's calls with SQL over one open SQLite connection, which State holds together
 * with three search statements prepared once. Folder paths are brought to one normal form before
 * they are stored or compared, so removing or scanning a folder finds its row by plain text
 * equality. Scanning hands each folder row to scanOneFolder; search, the counts and the length
 * calls then work on the song rows that exist. The writes made here run through inTransaction, and
 * a failed step comes back as an Error. Searches share the statements and the set of seen ids, so
 * one must end before the next begins.
 */
#include "library/library.h"

#include <sys/stat.h>

#include <filesystem>
#include <unordered_set>

#include "library/folder_scan.h"
#include "library/search_query.h"
#include "library/song_index.h"
#include "library/song_rank.h"
#include "library/sql_row.h"

namespace syllabeat::library {

namespace {

// hitOf reads these columns by position and kRankedSql spells out the same list, so a change of
// order or number has to be made in all three. The query must name the songs table s.
constexpr const char* kHitColumns = "s.id, s.title, s.artist, s.path, s.format, s.length_ms, s.missing";

// Reads the row the statement stands on, without stepping it, so it serves the prefix statements
// and the ranked one alike.
SearchHit hitOf(sqlite3_stmt* stmt) {
    SearchHit hit;
    hit.id = columnInt(stmt, 0);
    hit.title = columnText(stmt, 1);
    hit.artist = columnText(stmt, 2);
    hit.path = columnText(stmt, 3);
    hit.format = columnText(stmt, 4);
    hit.lengthMs = columnOptionalInt(stmt, 5);
    hit.missing = columnInt(stmt, 6) != 0;
    return hit;
}

// The ranking runs over row numbers and ranks alone; only the best rows are joined with
// songs, so a query that matches many songs costs little more than the index walk.
constexpr const char* kRankedSql =
    "SELECT s.id, s.title, s.artist, s.path, s.format, s.length_ms, s.missing FROM (SELECT rowid AS id, "
    "song_rank(songs_words) AS r FROM songs_words WHERE songs_words MATCH ?1 ORDER BY r LIMIT ?2) m JOIN songs s ON "
    "s.id = m.id ORDER BY m.r, s.title_key";

// Works on the text of the path and does not resolve symbolic links, so two links to one directory
// stay two paths. For example "/music/rock/../" becomes "/music/" and then "/music"; the size test
// keeps "/" from being emptied.
std::string normalFolderPath(const std::string& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error).lexically_normal();
    std::string text = full.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Looks up the folder's id, because unindexFolder works by id. A path without a folder row has
// nothing to unindex and counts as success, which lets removeFolder answer false for it instead of
// failing.
Result<bool> unindexFolderPath(Database& db, const std::string& folder) {
    Statement find(db.handle(), "SELECT id FROM folders WHERE path = ?1");
    bindText(find.get(), 1, folder);
    if (sqlite3_step(find.get()) != SQLITE_ROW) return true;
    return unindexFolder(db, columnInt(find.get(), 0));
}

// Strictly inside: a folder is not inside itself. The character after the prefix must be a slash,
// so "/music/rock" is inside "/music" but "/musical" is not. The root needs its own case because
// it already ends in the slash: in "/music", position 1 holds "m".
bool inside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (folder == "/" || path[folder.size()] == '/');
}

// A file that cannot be examined counts as 0 bytes, so a database without a "-wal" file beside it
// still gets a size.
std::int64_t fileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? std::int64_t(info.st_size) : 0;
}

}  // namespace

// Lives on the heap behind Library's pointer, so moving a Library leaves the connection and the
// statements prepared on it where they are.
struct Library::State {
    explicit State(Database opened) : db(std::move(opened)) {}
    // Declared first so that it is destroyed last: members go in reverse order, and the statements
    // below belong to this connection.
    Database db;
    Statement titlePrefix;
    Statement artistPrefix;
    Statement ranked;
    std::unordered_set<std::int64_t> seen;  // kept between searches for its buckets
    std::vector<SearchHit> hits;
};

// Prepares the three search statements up front, so a search only binds and steps them.
Result<Library> Library::open(const std::string& path) {
    Result<Database> db = Database::open(path);
    if (!db) return Error{db.error()};
    auto state = std::make_unique<State>(std::move(db).value());
    sqlite3* handle = state->db.handle();
    std::string rankError;
    // Must come before kRankedSql is prepared: SQLite looks up song_rank while preparing and
    // refuses a statement that names an unknown function.
    if (!registerSongRank(handle, rankError))
        return Error{"The song library " + path + " cannot be searched: " + rankError + ". Nothing was changed."};
    // Finds a prefix as a half-open range of keys, from ?1 up to but not including ?2, so an index
    // on the key can serve it where LIKE might not. search binds the two ends.
    state->titlePrefix = Statement(handle, (std::string("SELECT ") + kHitColumns +
                                            " FROM songs s WHERE s.title_key >= ?1 AND s.title_key < ?2 ORDER BY "
                                            "s.title_key LIMIT ?3")
                                               .c_str());
    state->artistPrefix = Statement(handle, (std::string("SELECT ") + kHitColumns +
                                             " FROM songs s WHERE s.artist_key >= ?1 AND s.artist_key < ?2 ORDER BY "
                                             "s.artist_key, s.title_key LIMIT ?3")
                                                .c_str());
    state->ranked = Statement(handle, kRankedSql);
    if (!state->titlePrefix.ok() || !state->artistPrefix.ok() || !state->ranked.ok())
        return state->db.failure(sqlite3_errcode(handle));
    return Library(std::move(state));
}

Library::Library(std::unique_ptr<State> state) : m_state(std::move(state)) {}
// The moves and the destructor are defined here because State is incomplete in the header, and
// unique_ptr needs the whole type to delete it. A Library that was moved from holds no State, so
// it may only be assigned to or destroyed.
Library::Library(Library&&) noexcept = default;
Library& Library::operator=(Library&&) noexcept = default;
Library::~Library() = default;

// The reference stays good when the Library is moved, since the State itself does not move, but
// not after the Library owning that State is destroyed.
Database& Library::database() { return m_state->db; }

// Added folders may not overlap: a folder within another, or around one, is refused, so that no
// song file is reached through two folders.
Result<Folder> Library::addFolder(const std::string& path) {
    const std::string folder = normalFolderPath(path);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return Error{folder + " is not a folder; nothing was added to the library. Choose a folder that holds songs."};
    Result<std::vector<Folder>> known = folders();
    if (!known) return Error{known.error()};
    // With "/music" added, "/music" returns the existing row, "/music/rock" is refused as inside
    // it, and "/" is refused as holding it.
    for (const Folder& other : *known) {
        if (other.path == folder) return other;
        if (inside(folder, other.path))
            return Error{folder + " is inside " + other.path +
                         ", which is in the library already; nothing was added. Its songs are found by scanning " +
                         other.path + "."};
        if (inside(other.path, folder))
            return Error{folder + " holds " + other.path +
                         ", which is in the library already; nothing was added. Remove " + other.path +
                         " from the library first, then add " + folder + "."};
    }
    Result<bool> added = m_state->db.inTransaction([&]() -> Result<bool> {
        Statement insert(m_state->db.handle(), "INSERT INTO folders(path) VALUES (?1)");
        bindText(insert.get(), 1, folder);
        const int code = sqlite3_step(insert.get());
        return code == SQLITE_DONE ? Result<bool>(true) : m_state->db.failure(code);
    });
    if (!added) return Error{added.error()};
    // Read back after the insert so that the caller gets the id the database gave the new row.
    Result<std::vector<Folder>> now = folders();
    if (!now) return Error{now.error()};
    for (const Folder& other : *now)
        if (other.path == folder) return other;
    return Error{folder + " could not be added to the library."};
}

// The unindexing and the four deletes share one transaction, so a failure part way does not leave
// songs without their folder or search words without their songs.
Result<bool> Library::removeFolder(const std::string& path) {
    const std::string folder = normalFolderPath(path);
    bool removed = false;
    Result<bool> done = m_state->db.inTransaction([&]() -> Result<bool> {
        // The songs' words leave the search first, while their rows still say what they are.
        Result<bool> unindexed = unindexFolderPath(m_state->db, folder);
        if (!unindexed) return unindexed;
        // The folder row goes last, because the three deletes before it find its id through its
        // path.
        for (const char* sql : {"DELETE FROM songs WHERE folder_id IN (SELECT id FROM folders WHERE path = ?1)",
                                "DELETE FROM problems WHERE folder_id IN (SELECT id FROM folders WHERE path = ?1)",
                                "DELETE FROM dirs WHERE folder_id IN (SELECT id FROM folders WHERE path = ?1)",
                                "DELETE FROM folders WHERE path = ?1"}) {
            Statement stmt(m_state->db.handle(), sql);
            bindText(stmt.get(), 1, folder);
            const int code = sqlite3_step(stmt.get());
            if (code != SQLITE_DONE) return m_state->db.failure(code);
            // Overwritten by each delete, so what remains is the result of the last one: true when
            // a folder row went, even if the folder held no songs.
            removed = sqlite3_changes(m_state->db.handle()) > 0;
        }
        return true;
    });
    if (!done) return Error{done.error()};
    return removed;
}

// Sorted by path, which is also the order scan takes the folders in. The song count includes songs
// marked missing.
Result<std::vector<Folder>> Library::folders() {
    Statement stmt(m_state->db.handle(),
                   "SELECT f.id, f.path, f.missing, f.scan_complete, f.scan_running, f.resume_after, (SELECT count(*) "
                   "FROM songs s WHERE s.folder_id = f.id) FROM folders f ORDER BY f.path");
    if (!stmt.ok()) return m_state->db.failure(sqlite3_errcode(m_state->db.handle()));
    std::vector<Folder> out;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        Folder folder;
        folder.id = columnInt(stmt.get(), 0);
        folder.path = columnText(stmt.get(), 1);
        folder.missing = columnInt(stmt.get(), 2) != 0;
        folder.scanComplete = columnInt(stmt.get(), 3) != 0;
        // The stored place counts only while a scan is marked as running; otherwise resumeAfter
        // stays "".
        if (columnInt(stmt.get(), 4) != 0) folder.resumeAfter = columnText(stmt.get(), 5);
        folder.songs = columnInt(stmt.get(), 6);
        out.push_back(std::move(folder));
    }
    if (code != SQLITE_DONE) return m_state->db.failure(code);
    return out;
}

// Stops at the first folder that fails and returns only the error, without the totals of the
// folders scanned before it.
Result<ScanReport> Library::scan(const ScanOptions& options) {
    Result<std::vector<Folder>> known = folders();
    if (!known) return Error{known.error()};
    ScanReport report;
    for (const Folder& folder : *known) {
        Result<FolderScanResult> scanned = scanOneFolder(m_state->db, folder.id, folder.path, options);
        if (!scanned) return Error{scanned.error()};
        // Added before the check for cancelling, so the folder that was cut short is in the report
        // as well; folders after it have no entry.
        report.folders.push_back(scanned->totals);
        report.resumed = report.resumed || scanned->resumed;
        if (scanned->cancelled) {
            report.cancelled = true;
            break;
        }
    }
    return report;
}

// Compares the normal form with the stored paths, so "/music/" finds "/music". A directory within
// an added folder is no match and cannot be scanned alone.
Result<ScanReport> Library::scanFolder(const std::string& path, const ScanOptions& options) {
    const std::string wanted = normalFolderPath(path);
    Result<std::vector<Folder>> known = folders();
    if (!known) return Error{known.error()};
    for (const Folder& folder : *known) {
        if (folder.path != wanted) continue;
        Result<FolderScanResult> scanned = scanOneFolder(m_state->db, folder.id, folder.path, options);
        if (!scanned) return Error{scanned.error()};
        ScanReport report;
        report.folders.push_back(scanned->totals);
        report.resumed = scanned->resumed;
        report.cancelled = scanned->cancelled;
        return report;
    }
    return Error{wanted + " is not a folder of the library; nothing was scanned. Add it first."};
}

// Fills the list in three passes: title prefixes, artist prefixes, then ranked word matches. A
// song stays where it was first found, and a later pass runs only while there is room.
Result<std::vector<SearchHit>> Library::search(std::string_view typed, int limit) {
    State& state = *m_state;
    std::vector<SearchHit> hits;
    if (limit <= 0) return hits;
    const SearchQuery query = parseSearchQuery(typed);
    // An empty key must stop here: its range would run from "" to "\xFF" and take in every song.
    if (query.empty() || query.key.empty()) return hits;
    // The set outlives the call, so ids left from the last search would hide their songs from this
    // one.
    state.seen.clear();
    // Steps one statement until the list is full or the rows end, skipping songs already listed.
    // The reset is needed on every way out: SQLite refuses new bindings on a statement that is
    // still part way through its rows, and an open read would linger.
    auto collect = [&](Statement& stmt) -> Result<bool> {
        int code = SQLITE_OK;
        // The room is tested before the step, so a full list ends the loop with code still at
        // SQLITE_ROW, which is why that value is not taken as a failure below.
        while (int(hits.size()) < limit && (code = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            const std::int64_t id = columnInt(stmt.get(), 0);
            if (state.seen.insert(id).second) hits.push_back(hitOf(stmt.get()));
        }
        const bool failed = code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE;
        stmt.reset();
        if (failed) return state.db.failure(code);
        return true;
    };
    // Titles, then artists, that begin with what was typed come first: they are what a guest
    // typing a song's name is after, and the index finds them at once.
    const std::string upper = query.key + "\xFF";
    // The byte 0xFF does not occur in UTF-8, so in byte order the upper end sorts after every key
    // that begins with the typed text: "abba" to "abba\xFF" takes in "abba gold" but not "abbb".
    for (Statement* prefix : {&state.titlePrefix, &state.artistPrefix}) {
        if (int(hits.size()) >= limit) break;
        bindText(prefix->get(), 1, query.key);
        bindText(prefix->get(), 2, upper);
        bindInt(prefix->get(), 3, limit);
        Result<bool> done = collect(*prefix);
        if (!done) return Error{done.error()};
    }
    // Spares the ranking, which has to rank every match before it can sort them, when the prefixes
    // have filled the list.
    if (int(hits.size()) >= limit) return hits;
    Statement& stmt = state.ranked;
    bindText(stmt.get(), 1, query.match);
    // The ranked rows may repeat songs already listed, so that many more are asked for. With a
    // limit of 50 and 10 hits so far, 60 rows hold at least 50 new songs if there are that many
    // matches, and 40 are needed.
    bindInt(stmt.get(), 2, limit + std::int64_t(hits.size()));
    Result<bool> done = collect(stmt);
    if (!done) return Error{done.error()};
    return hits;
}

// Unlike search, reads the whole row, and joins folders for the path of the added folder. A
// problem found with the song itself takes precedence over one met while reading its length.
Result<SongRecord> Library::song(std::int64_t id) {
    Statement stmt(m_state->db.handle(),
                   "SELECT s.id, s.path, s.format, s.title, s.artist, f.path, s.audio, s.size, s.mtime_ns, "
                   "s.length_ms, s.missing, CASE WHEN s.problem <> '' THEN s.problem ELSE s.length_problem END, "
                   "s.zip_member FROM songs s JOIN folders f ON f.id = s.folder_id WHERE s.id = ?1");
    bindInt(stmt.get(), 1, id);
    const int code = sqlite3_step(stmt.get());
    if (code == SQLITE_DONE) return Error{"No song of the library has the number " + std::to_string(id) + "."};
    if (code != SQLITE_ROW) return m_state->db.failure(code);
    SongRecord song;
    song.id = columnInt(stmt.get(), 0);
    song.path = columnText(stmt.get(), 1);
    song.format = columnText(stmt.get(), 2);
    song.title = columnText(stmt.get(), 3);
    song.artist = columnText(stmt.get(), 4);
    song.folder = columnText(stmt.get(), 5);
    // A zipped song shows the name of its member; an empty zip_member means the audio column names
    // the file itself.
    song.audio = columnText(stmt.get(), 12).empty() ? columnText(stmt.get(), 6) : columnText(stmt.get(), 12);
    song.size = columnInt(stmt.get(), 7);
    song.mtimeNs = columnInt(stmt.get(), 8);
    song.lengthMs = columnOptionalInt(stmt.get(), 9);
    song.missing = columnInt(stmt.get(), 10) != 0;
    song.problem = columnText(stmt.get(), 11);
    return song;
}

// The problem count uses the same conditions as problems(), so it equals the length of that list
// without a limit. A song with both kinds of problem counts once.
Result<Stats> Library::stats() {
    Stats stats;
    sqlite3* db = m_state->db.handle();
    Statement counts(db,
                     "SELECT (SELECT count(*) FROM songs), (SELECT count(*) FROM songs WHERE missing <> 0), "
                     "(SELECT count(*) FROM problems WHERE reason <> '') + (SELECT count(*) FROM songs WHERE problem "
                     "<> '' OR length_problem <> ''), (SELECT count(*) FROM folders)");
    int code = sqlite3_step(counts.get());
    if (code != SQLITE_ROW) return m_state->db.failure(code);
    stats.songs = columnInt(counts.get(), 0);
    stats.missing = columnInt(counts.get(), 1);
    stats.problems = columnInt(counts.get(), 2);
    stats.folders = columnInt(counts.get(), 3);
    Statement formats(db, "SELECT format, count(*) FROM songs GROUP BY format");
    while ((code = sqlite3_step(formats.get())) == SQLITE_ROW)
        stats.byFormat[columnText(formats.get(), 0)] = columnInt(formats.get(), 1);
    if (code != SQLITE_DONE) return m_state->db.failure(code);
    const std::string& path = m_state->db.path();
    // The write-ahead log is counted too, since committed pages can stay there until a checkpoint
    // copies them into the database file.
    stats.databaseBytes = fileSize(path) + fileSize(path + "-wal");
    return stats;
}

// Joins the files that are not songs, given song number 0, with the songs that have a problem,
// sorted together by path. SQLite takes a negative limit as no limit.
Result<std::vector<Problem>> Library::problems(int limit) {
    Statement stmt(m_state->db.handle(),
                   "SELECT path, reason, 0 FROM problems WHERE reason <> '' UNION ALL SELECT path, CASE WHEN problem "
                   "<> '' THEN problem ELSE length_problem END, id FROM songs WHERE problem <> '' OR length_problem "
                   "<> '' ORDER BY 1 LIMIT ?1");
    bindInt(stmt.get(), 1, limit);
    std::vector<Problem> out;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(stmt.get())) == SQLITE_ROW)
        out.push_back({columnText(stmt.get(), 0), columnText(stmt.get(), 1), columnInt(stmt.get(), 2)});
    if (code != SQLITE_DONE) return m_state->db.failure(code);
    return out;
}

// A song leaves this list once it has a length or a reason why it has none, so asking again after
// storing the results gives the next ones. Missing songs are left out while they are marked so.
Result<std::vector<LengthWanted>> Library::songsWithoutLength(int limit) {
    Statement stmt(m_state->db.handle(),
                   "SELECT id, audio, zip_member FROM songs WHERE length_ms IS NULL AND length_problem = '' AND "
                   "missing = 0 ORDER BY id LIMIT ?1");
    bindInt(stmt.get(), 1, limit);
    std::vector<LengthWanted> out;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(stmt.get())) == SQLITE_ROW)
        out.push_back({columnInt(stmt.get(), 0), columnText(stmt.get(), 1), columnText(stmt.get(), 2)});
    if (code != SQLITE_DONE) return m_state->db.failure(code);
    return out;
}

// Clears an earlier length problem too, so a song never keeps both a length and a reason for
// lacking one.
Result<bool> Library::setLength(std::int64_t id, std::int64_t lengthMs) {
    bool changed = false;
    Result<bool> done = m_state->db.inTransaction([&]() -> Result<bool> {
        Statement stmt(m_state->db.handle(), "UPDATE songs SET length_ms = ?2, length_problem = '' WHERE id = ?1");
        bindInt(stmt.get(), 1, id);
        bindInt(stmt.get(), 2, lengthMs);
        const int code = sqlite3_step(stmt.get());
        if (code != SQLITE_DONE) return m_state->db.failure(code);
        // SQLite counts the rows matched, even when the value is the same as before, so false
        // means that no song has this id.
        changed = sqlite3_changes(m_state->db.handle()) > 0;
        return true;
    });
    if (!done) return Error{done.error()};
    return changed;
}

// Drops any length stored earlier and sets the reason, which keeps the song out of
// songsWithoutLength.
Result<bool> Library::setLengthUnreadable(std::int64_t id, const std::string& reason) {
    bool changed = false;
    Result<bool> done = m_state->db.inTransaction([&]() -> Result<bool> {
        Statement stmt(m_state->db.handle(), "UPDATE songs SET length_ms = NULL, length_problem = ?2 WHERE id = ?1");
        bindInt(stmt.get(), 1, id);
        // The reason may not be empty: the song would look as if it had not been tried, and
        // songsWithoutLength would hand it out again each time.
        bindText(stmt.get(), 2, reason.empty() ? std::string("Its audio could not be read.") : reason);
        const int code = sqlite3_step(stmt.get());
        if (code != SQLITE_DONE) return m_state->db.failure(code);
        changed = sqlite3_changes(m_state->db.handle()) > 0;
        return true;
    });
    if (!done) return Error{done.error()};
    return changed;
}

// Each result is stored in a transaction of its own, so a database error ends the run but keeps
// what was stored before it.
Result<int> Library::readLengths(const LengthReader& reader, int limit) {
    Result<std::vector<LengthWanted>> wanted = songsWithoutLength(limit);
    if (!wanted) return Error{wanted.error()};
    int stored = 0;
    for (const LengthWanted& song : *wanted) {
        Result<std::int64_t> length = reader(song);
        Result<bool> kept = length ? setLength(song.id, *length) : setLengthUnreadable(song.id, length.error());
        if (!kept) return Error{kept.error()};
        // Unreadable songs are stored but not counted: of three songs with one unreadable the
        // result is 2. A result of 0 therefore does not mean that no song was waiting.
        if (length) ++stored;
    }
    return stored;
}

}  // namespace syllabeat::library
