#pragma once
// The library's one SQLite file, shared by the windows, the command and the guests' page.
// WAL lets readers go on while one process writes; the busy timeout makes a writer wait for
// another rather than fail; every write is one short transaction through inTransaction.
// Nothing here throws: failures come back as a Result with a sentence a user can read.

#include <sqlite3.h>

#include <functional>
#include <string>

#include "lyrics/result.h"

namespace syllabeat::library {

using lyrics::Error;
using lyrics::Result;

// $XDG_DATA_HOME/syllabeat/library.sqlite3, or ~/.local/share/syllabeat/library.sqlite3 when
// XDG_DATA_HOME is unset or empty. The folder is not created here: open() creates it.
std::string defaultDatabasePath();

// How long a statement waits for another process's write before it gives up.
constexpr int kBusyTimeoutMs = 5000;

class Database {
public:
    // Opens or creates the file (its folder too), switches it to WAL and brings the schema up
    // to date. A file that is not a library database, a damaged one and a database another
    // process holds locked beyond the busy timeout are refused with a message, unchanged.
    static Result<Database> open(const std::string& path);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    sqlite3* handle() const { return m_db; }
    const std::string& path() const { return m_path; }

    // Runs `work` inside BEGIN IMMEDIATE ... COMMIT; a false or failing `work` rolls back.
    // BEGIN is retried while another process writes, up to the busy timeout. The message of a
    // failing work (Error) or of SQLite comes back.
    Result<bool> inTransaction(const std::function<Result<bool>()>& work);

    // Runs SQL without results (schema, pragmas); the message names what failed.
    Result<bool> exec(const std::string& sql);

    // SQLite's message for the last failure on this connection, as a sentence.
    std::string lastError() const;
    // The sentence for a failed statement's result code (locked, damaged, or SQLite's text).
    Error failure(int code) const;

private:
    Database(sqlite3* db, std::string path) : m_db(db), m_path(std::move(path)) {}
    sqlite3* m_db = nullptr;
    std::string m_path;
};

// A prepared statement that finalizes itself; reset() before each use is the caller's.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql);
    Statement(Statement&& other) noexcept : m_stmt(other.m_stmt) { other.m_stmt = nullptr; }
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool ok() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }
    // Resets and clears the bindings.
    void reset();

private:
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace syllabeat::library
