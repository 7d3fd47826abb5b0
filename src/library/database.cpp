/*
 * Opens the SQLite song library, refuses files that are damaged or belong to something else, and
 * runs grouped writes as one transaction. Opening makes the folder, gets a handle, checks what the
 * file holds and only then sets the journal mode and applies the schema. Database and Statement
 * each own one SQLite handle, which moves with the object and is released by its destructor.
 * SQLite result codes are turned into sentences for the user, with lock conflicts told apart from
 * damage.
 */
#include "library/database.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "library/schema.h"

namespace syllabeat::library {

namespace {

std::string inQuotes(const std::string& path) { return "\"" + path + "\""; }

std::string lockedMessage(const std::string& path) {
    // The division drops any fraction: a timeout of 2500 ms would be shown as 2 seconds.
    return "The song library " + inQuotes(path) + " is held by another program that has not let go of it for " +
           std::to_string(kBusyTimeoutMs / 1000) +
           " seconds; nothing was changed. Close the other program (or wait for it to finish) and try again.";
}

std::string damagedMessage(const std::string& path, const std::string& detail) {
    return "The song library " + inQuotes(path) + " is damaged (" + detail +
           "); it was left as it is. Move it aside (the program then starts a new library there) or restore a "
           "copy of it.";
}

std::string notADatabaseMessage(const std::string& path) {
    return "The file " + inQuotes(path) +
           " is not a song library (it is not an SQLite database); it was left as it is. Choose another file.";
}

std::string foreignDatabaseMessage(const std::string& path) {
    return "The file " + inQuotes(path) +
           " is a database of another program, not a song library; it was left as it is. Choose another file.";
}

// The low byte of an extended code is its primary code: SQLITE_BUSY_RECOVERY is 261, and 261 &
// 0xff is 5, SQLITE_BUSY. Comparing the whole code would miss such variants.
bool isBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// The message for a failure while opening: locked, not a database, damaged, or SQLite's own.
std::string openFailure(sqlite3* db, int code, const std::string& path) {
    if (isBusy(code)) return lockedMessage(path);
    if ((code & 0xff) == SQLITE_NOTADB) return notADatabaseMessage(path);
    if ((code & 0xff) == SQLITE_CORRUPT) return damagedMessage(path, sqlite3_errmsg(db));
    return "The song library " + inQuotes(path) + " could not be opened: " + sqlite3_errmsg(db) +
           ". Nothing was changed.";
}

// The first row's text of a query; code is SQLite's result.
int firstText(sqlite3* db, const char* sql, std::string& text) {
    // A query without rows also gives SQLITE_OK and leaves text as the caller had it; a NULL
    // column gives an empty string.
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(stmt);
        if (code == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(stmt, 0);
            // Copied here because the column's memory goes away with the statement.
            text = value ? reinterpret_cast<const char*>(value) : "";
            code = SQLITE_OK;
        } else if (code == SQLITE_DONE) {
            code = SQLITE_OK;
        } else {
            code = sqlite3_extended_errcode(db);
        }
    }
    // Reached after a failed prepare too; finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
    return code;
}

}  // namespace

// An XDG_DATA_HOME that is set but empty counts as unset. With HOME=/home/u the result is
// /home/u/.local/share/syllabeat/library.sqlite3; without HOME the path starts at the current
// directory.
std::string defaultDatabasePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (dataHome && *dataHome) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
    }
    return (base / "syllabeat" / "library.sqlite3").string();
}

Result<Database> Database::open(const std::string& path) {
    const std::filesystem::path file(path);
    // A bare file name has no folder to make, and create_directories would report an error for an
    // empty path.
    if (file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error)
            return Error{"The folder of the song library " + inQuotes(path) + " could not be made: " + error.message() +
                         ". Nothing was changed; choose another place for it."};
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Takes the handle before the result is looked at: SQLite usually hands one out even when
    // opening fails, and it must be closed. Each early return below closes it this way, after its
    // message has been built.
    Database db(raw, path);
    if (opened != SQLITE_OK) return Error{openFailure(raw, sqlite3_extended_errcode(raw), path)};
    sqlite3_extended_result_codes(raw, 1);
    // Set before the first query, so that the checks below also wait for a lock.
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    // Read before anything is written: a damaged file or another program's database is
    // refused unchanged.
    std::string check;
    // Opening alone does not read the file, so one that is not a database shows up here. The
    // argument 1 ends the check at the first problem, and a sound file answers with the single row
    // "ok".
    int code = firstText(raw, "PRAGMA quick_check(1)", check);
    if (code != SQLITE_OK) return Error{openFailure(raw, code, path)};
    if (check != "ok") return Error{damagedMessage(path, check)};
    std::string tables;
    std::string version;
    // Here version receives the count of all schema entries. A new file gives 0 and 0 and goes on
    // to get its schema; a database with 3 entries, none called songs or folders, gives 0 and 3
    // and is refused.
    code = firstText(raw, "SELECT count(*) FROM sqlite_schema WHERE name IN ('songs', 'folders')", tables);
    if (code == SQLITE_OK) code = firstText(raw, "SELECT count(*) FROM sqlite_schema", version);
    if (code != SQLITE_OK) return Error{openFailure(raw, code, path)};
    if (tables == "0" && version != "0") return Error{foreignDatabaseMessage(path)};

    std::string mode;
    // WAL mode is recorded in the file itself, so this has to follow the checks.
    code = firstText(raw, "PRAGMA journal_mode = WAL", mode);
    if (code != SQLITE_OK) return Error{openFailure(raw, code, path)};
    // NORMAL in WAL mode: a commit survives the process being killed; only a power cut may
    // lose the last ones, and the file stays whole either way.
    Result<bool> set = db.exec("PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
    if (!set) return Error{set.error()};
    Result<bool> schema = applySchema(db);
    if (!schema) return Error{schema.error()};
    return db;
}

Database::Database(Database&& other) noexcept : m_db(other.m_db), m_path(std::move(other.m_path)) {
    // The source's destructor then closes a null handle, which does nothing; otherwise both
    // objects would close the same one.
    other.m_db = nullptr;
}

Database& Database::operator=(Database&& other) noexcept {
    // Without this test, assigning an object to itself would close the handle it goes on using.
    if (this != &other) {
        sqlite3_close_v2(m_db);
        m_db = other.m_db;
        m_path = std::move(other.m_path);
        other.m_db = nullptr;
    }
    return *this;
}

// With statements still unfinalized, close_v2 puts off the real closing until the last of them is
// gone.
Database::~Database() { sqlite3_close_v2(m_db); }

std::string Database::lastError() const { return m_db ? sqlite3_errmsg(m_db) : "no database"; }

// To be called straight after the call that failed, since the next SQLite call on the connection
// can replace the message.
Error Database::failure(int code) const {
    const std::string text = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    if (isBusy(code)) return Error{lockedMessage(m_path)};
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB) return Error{damagedMessage(m_path, text)};
    return Error{"The song library " + inQuotes(m_path) + " could not be used: " + text + "."};
}

// The text may hold several statements; SQLite stops at the first that fails, and outside a
// transaction the earlier ones stay in effect.
Result<bool> Database::exec(const std::string& sql) {
    const int code = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    return failure(code);
}

// Work that returns an error or false is rolled back and its result handed on unchanged. SQLite
// does not nest BEGIN, so work must not call this again on the same database.
Result<bool> Database::inTransaction(const std::function<Result<bool>()>& work) {
    // The busy handler already waits inside BEGIN IMMEDIATE; some waits (a WAL being
    // recovered by another process) return at once, so try again until the same deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    int code = SQLITE_OK;
    while (true) {
        // IMMEDIATE takes the write lock at the start, so work does not run first and then find
        // another writer in the way.
        code = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (!isBusy(code) || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (isBusy(code)) return Error{lockedMessage(m_path)};
    if (code != SQLITE_OK) return exec("BEGIN IMMEDIATE");
    Result<bool> done = work();
    if (!done || !done.value()) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return done;
    }
    // A busy COMMIT leaves the transaction open, so it can be repeated. The deadline still counts
    // from before BEGIN: after long work it may have passed, leaving a single attempt.
    while (true) {
        code = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        if (!isBusy(code) || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (code == SQLITE_OK) return true;
    // Kept before the ROLLBACK, which would overwrite it. The rollback ends a transaction that a
    // failed COMMIT may have left open and that would block the next BEGIN.
    const std::string message = sqlite3_errmsg(m_db);
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (isBusy(code)) return Error{lockedMessage(m_path)};
    return Error{"The song library " + inQuotes(m_path) + " could not be written: " + message +
                 ". Nothing was changed."};
}

Statement::Statement(sqlite3* db, const char* sql) {
    // PERSISTENT tells SQLite the statement will be kept and reused. A failed prepare is not
    // reported here; it leaves m_stmt null.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The old statement goes first, as its pointer is about to be overwritten.
        sqlite3_finalize(m_stmt);
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

void Statement::reset() {
    sqlite3_reset(m_stmt);
    // A reset alone keeps the bound values; clearing them makes parameters NULL, so none carries
    // over from the previous run.
    sqlite3_clear_bindings(m_stmt);
}

}  // namespace syllabeat::library
