/*
 * Checks where the song library's database is placed, what opening it creates or refuses, and how
 * it shares the file with other connections. The tests that open a database do so in a scratch
 * folder of their own and look at the outcome through queryText, on the raw SQLite handle. Other
 * programs are played by further connections within this process, which take their locks before
 * the code under test runs, so the outcome does not hang on chance.
 */
#include "library/database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "temp_dir.h"

namespace syllabeat::library {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;
using ::testing::HasSubstr;

// Gives the first column of the first row as text. A statement that fails and one without rows
// both give an empty string, so the checks compare with a text that is not empty; count(*) gives
// "0" even for an empty table.
std::string queryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The text was copied above because SQLite's pointer ends with the statement. After a failed
    // prepare stmt is null, and finalizing null does nothing.
    sqlite3_finalize(stmt);
    return text;
}

// Sets an environment variable, or unsets it when the value is null, for as long as the object
// lives, then restores what was there. The name is kept as a pointer and must outlive the object,
// as a literal does.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied, since the setenv below may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) m_old = old;
        // Tells a variable that was set but empty from one that was not set, which m_old alone
        // cannot.
        m_had = std::getenv(name) != nullptr;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(DatabasePath, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* dataHome;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/home", "/data/home/syllabeat/library.sqlite3"},
        {"", "/home/singer/.local/share/syllabeat/library.sqlite3"},
        {nullptr, "/home/singer/.local/share/syllabeat/library.sqlite3"},
    };
    ScopedEnv home("HOME", "/home/singer");
    for (const Case& c : cases) {
        // Made anew in each round, so the variable is restored before the next case sets it.
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(defaultDatabasePath(), c.expected) << (c.dataHome ? c.dataHome : "(unset)");
    }
}

TEST(DatabaseOpen, CreatesTheFolderTheFileAndTheSongsTableInWalMode) {
    TempDir dir;
    const std::string path = dir.file("a/b/library.sqlite3");
    Result<Database> db = Database::open(path);
    ASSERT_TRUE(db.ok()) << db.error();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(queryText(db->handle(), "PRAGMA journal_mode"), "wal");
    // The names come in the table's column order, not in that of the IN list, and further columns
    // would not disturb the comparison.
    EXPECT_EQ(queryText(db->handle(),
                        "SELECT group_concat(name) FROM pragma_table_info('songs') WHERE name IN "
                        "('id','title','artist','path','length_ms','missing')"),
              "id,path,title,artist,length_ms,missing");
    // Opening again keeps what is there.
    ASSERT_TRUE(db.value().exec("INSERT INTO folders(path) VALUES ('/music')").ok());
    // The first connection is still open here, so this also shows that two can have the library
    // open together.
    Result<Database> again = Database::open(path);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(queryText(again->handle(), "SELECT path FROM folders"), "/music");
}

TEST(DatabaseOpen, RefusesFilesThatAreNoLibraryAndLeavesThemAsTheyAre) {
    TempDir dir;
    // A database of some other program.
    const std::string foreign = dir.file("other.sqlite3");
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(foreign.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE notes(text)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    // A library with a page overwritten in the middle of the songs' index.
    const std::string damaged = dir.file("damaged.sqlite3");
    {
        Result<Database> db = Database::open(damaged);
        ASSERT_TRUE(db.ok()) << db.error();
        // Each path is 30 characters long, so 2000 of them make 60,000 bytes, enough for the file
        // to pass the size check below.
        ASSERT_TRUE(db.value()
                        .exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                              "INSERT INTO folders(path) SELECT printf('/music/%08d/some long name', i) FROM n")
                        .ok());
        // Moves everything from the write-ahead log into the main file and leaves WAL mode, so the
        // bytes changed next are the whole database and no log can cover the damage.
        ASSERT_TRUE(db.value().exec("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE").ok());
    }
    {
        std::string bytes = readFile(damaged);
        ASSERT_GT(bytes.size(), 40000u);
        // Overwrites 4096 bytes, 20000 to 24095. The header at the start stays intact, so the file
        // still looks like an SQLite database and the damage has to be found further in.
        for (std::size_t k = 20000; k < 24096; ++k) bytes[k] = char(0x5a);
        writeFile(damaged, bytes);
    }
    struct Case {
        std::string path;
        std::string expected;
    };
    writeFile(dir.file("words.txt"), std::string(5000, 'x'));
    const Case cases[] = {
        {dir.file("words.txt"), "is not a song library (it is not an SQLite database); it was left as it is."},
        {foreign, "is a database of another program, not a song library; it was left as it is."},
        {damaged, "is damaged"},
    };
    for (const Case& c : cases) {
        const std::string before = readFile(c.path);
        Result<Database> db = Database::open(c.path);
        ASSERT_FALSE(db.ok()) << c.path;
        EXPECT_THAT(db.error(), HasSubstr(c.expected));
        EXPECT_THAT(db.error(), HasSubstr(c.path));
        // Switching a database to WAL mode rewrites its header, so unchanged bytes and the lack of
        // a "-wal" file show that the refusal left no trace.
        EXPECT_EQ(readFile(c.path), before) << c.path;
        EXPECT_FALSE(std::filesystem::exists(c.path + "-wal")) << c.path;
    }
}

TEST(DatabaseOpen, SaysWhenAnotherProgramHoldsTheLibraryLocked) {
    TempDir dir;
    const std::string path = dir.file("library.sqlite3");
    { ASSERT_TRUE(Database::open(path).ok()); }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode shuts
    // them out too.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO folders(path) "
                           "VALUES ('/held')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Result<Database> db = Database::open(path);
    ASSERT_FALSE(db.ok());
    EXPECT_THAT(db.error(), HasSubstr("is held by another program"));
    EXPECT_THAT(db.error(), HasSubstr("nothing was changed"));
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    // In exclusive locking mode the lock outlasts the rollback, so the holder must be closed
    // before the library can be opened again.
    sqlite3_close(holder);
    Result<Database> after = Database::open(path);
    ASSERT_TRUE(after.ok()) << after.error();
    EXPECT_EQ(queryText(after->handle(), "SELECT count(*) FROM folders"), "0");
}

TEST(DatabaseOpen, ReadsWhileAnotherProgramIsWriting) {
    TempDir dir;
    const std::string path = dir.file("library.sqlite3");
    { ASSERT_TRUE(Database::open(path).ok()); }
    // Another program in the middle of a write, as a scan is between its commits.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; INSERT INTO folders(path) VALUES ('/being written')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    Result<Database> reader = Database::open(path);
    ASSERT_TRUE(reader.ok()) << reader.error();
    // A reader in WAL mode sees the last committed state, so the row being written does not count
    // yet.
    EXPECT_EQ(queryText(reader->handle(), "SELECT count(*) FROM folders"), "0");
    ASSERT_EQ(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(writer);
    // The earlier query was finalized and its read ended with it, so this one starts from the
    // newly committed state.
    EXPECT_EQ(queryText(reader->handle(), "SELECT count(*) FROM folders"), "1");
}

TEST(DatabaseTransaction, RollsBackAFailedWorkAndWaitsForAnotherWriter) {
    TempDir dir;
    const std::string path = dir.file("library.sqlite3");
    Result<Database> opened = Database::open(path);
    ASSERT_TRUE(opened.ok()) << opened.error();
    Database& db = opened.value();

    Result<bool> failed = db.inTransaction([&]() -> Result<bool> {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must
        // return a Result.
        EXPECT_TRUE(db.exec("INSERT INTO folders(path) VALUES ('/kept out')").ok());
        return Error{"The work could not be finished."};
    });
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "The work could not be finished.");
    EXPECT_EQ(queryText(db.handle(), "SELECT count(*) FROM folders"), "0");

    // Another connection writes for a while; this one's transaction waits and then goes in.
    Result<Database> other = Database::open(path);
    ASSERT_TRUE(other.ok()) << other.error();
    // Takes the write lock before the thread starts, so the transaction below is sure to meet it.
    ASSERT_TRUE(other.value().exec("BEGIN IMMEDIATE; INSERT INTO folders(path) VALUES ('/first')").ok());
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(other.value().exec("COMMIT").ok());
    });
    // Begins while the other connection holds the lock for about 300 ms; it must wait for the
    // commit and not report a busy database.
    Result<bool> written =
        db.inTransaction([&]() -> Result<bool> { return db.exec("INSERT INTO folders(path) VALUES ('/second')"); });
    // Joined before the next ASSERT, which may return early: destroying a thread that is still
    // joinable ends the whole program.
    release.join();
    ASSERT_TRUE(written.ok()) << written.error();
    // Ordering by id shows the order of insertion, so the waiting write must have come second.
    EXPECT_EQ(queryText(db.handle(), "SELECT group_concat(path) FROM (SELECT path FROM folders ORDER BY id)"),
              "/first,/second");
}

}  // namespace
}  // namespace syllabeat::library
