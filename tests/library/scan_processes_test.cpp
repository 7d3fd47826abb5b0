// Processes and the library file: a scan killed half way leaves a whole database that the
// next scan goes on from, and a scan in one process leaves another free to search and write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>

#include "library/library.h"
#include "library/sql_row.h"
#include "song_tree.h"
#include "temp_dir.h"

namespace syllabeat::library {
namespace {

using test::audioBytes;
using test::sbtBytes;
using test::TempDir;
using test::writeFile;

// Artist folders of ten songs each.
std::set<std::string> makeSongs(const TempDir& dir, int artists) {
    // Full paths of the lyrics files, in the form the songs table and the fileRead callback use,
    // so the sets can be compared as they are.
    std::set<std::string> lyrics;
    for (int a = 0; a < artists; ++a) {
        for (int s = 0; s < 10; ++s) {
            const std::string artist = "Artist " + std::to_string(a);
            // The artist is part of the file name as well as of the directory, so no two songs in
            // the tree share a file name.
            const std::filesystem::path stem =
                dir.path() / "songs" / artist / (artist + " - Song " + std::to_string(s));
            writeFile(stem.string() + ".sbt", sbtBytes("Song " + std::to_string(s), artist));
            writeFile(stem.string() + ".mp3", audioBytes());
            lyrics.insert(stem.string() + ".sbt");
        }
    }
    return lyrics;
}

std::set<std::string> songPaths(Library& library) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(library.database().handle(), "SELECT path FROM songs", -1, &stmt, nullptr);
    std::set<std::string> paths;
    while (sqlite3_step(stmt) == SQLITE_ROW) paths.insert(columnText(stmt, 0));
    sqlite3_finalize(stmt);
    return paths;
}

// SQLite answers with the single row ok when the file is whole and with descriptions of the damage
// otherwise, so the first row is enough to tell.
std::string integrity(Library& library) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(library.database().handle(), "PRAGMA integrity_check", -1, &stmt, nullptr);
    std::string result = sqlite3_step(stmt) == SQLITE_ROW ? columnText(stmt, 0) : "no answer";
    sqlite3_finalize(stmt);
    return result;
}

// In a child: scans, reporting each commit's count of songs down the pipe, and kills itself
// with SIGKILL when the scan opens its killAt-th file.
[[noreturn]] void scanAndDie(const std::string& database, int killAt, int reportFd) {
    // Opened in the child, because an SQLite connection must not be carried across a fork.
    Result<Library> opened = Library::open(database);
    // Each way of ending early has its own exit code, 3 to 5, which the parent shows in the status
    // if the child was not killed.
    if (!opened) _exit(3);
    std::atomic<int> reads{0};
    ScanOptions options;
    options.batchReads = 50;
    options.fileRead = [&](const std::string&) {
        // The atomic increment gives each call its own number, so exactly one call sees killAt.
        // SIGKILL cannot be caught: no destructor runs and nothing is flushed, as in a real crash.
        if (++reads == killAt) ::kill(::getpid(), SIGKILL);
    };
    options.progress = [&](const ScanProgress& progress) {
        // One record is two 64-bit numbers, 16 bytes. A pipe takes so small a write whole, so the
        // parent never meets half a record. The parent reads only after the child has ended, so
        // all the records together must fit in the pipe's buffer; a dozen of them are 192 bytes.
        const std::int64_t done[2] = {progress.songsAdded, progress.directoriesDone};
        if (::write(reportFd, done, sizeof done) != sizeof done) _exit(4);
    };
    Result<ScanReport> report = opened.value().scan(options);
    // _exit leaves out the exit handlers and destructors of the test program, which the child has
    // copied from its parent.
    _exit(report.ok() ? 0 : 5);
}

// The parameter is the number of the file read at which the child kills itself.
class KilledScan : public ::testing::TestWithParam<int> {};

// Goes in three parts: a child scans and dies, the parent checks what it left against the last
// report from the pipe, then the parent scans to the end and checks that only the rest was read.
TEST_P(KilledScan, LeavesAWholeDatabaseAndTheNextScanGoesOnFromWhereItWas) {
    TempDir dir;
    const int artists = 60;
    const std::set<std::string> lyrics = makeSongs(dir, artists);
    const std::string database = dir.file("library.sqlite3");
    {
        // The block closes this library before the fork, so the child inherits no open connection.
        Result<Library> setup = Library::open(database);
        ASSERT_TRUE(setup.ok()) << setup.error();
        ASSERT_TRUE(setup.value().addFolder(dir.file("songs")).ok());
    }
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        scanAndDie(database, GetParam(), report[1]);
    }
    ::close(report[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Fatal, since a child that ended by itself would make the comparisons below meaningless.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the scan ended without being killed, status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    std::int64_t committed = 0;
    std::int64_t directoriesCommitted = 0;
    std::int64_t values[2] = {0, 0};
    // Each record gives totals so far, so the last one read is the one that counts. The loop ends
    // at end of file, which comes only because the child is gone and the parent has closed its own
    // writing end; with that end open, read would wait forever.
    while (::read(report[0], values, sizeof values) == sizeof values) {
        committed = values[0];
        directoriesCommitted = values[1];
    }
    ::close(report[0]);

    Result<Library> opened = Library::open(database);
    ASSERT_TRUE(opened.ok()) << opened.error();
    Library& library = opened.value();
    EXPECT_EQ(integrity(library), "ok");
    const std::set<std::string> kept = songPaths(library);
    EXPECT_EQ(std::int64_t(kept.size()), committed);
    Result<std::vector<Folder>> folders = library.folders();
    ASSERT_TRUE(folders.ok());
    EXPECT_FALSE(folders->front().scanComplete);
    // The place to go on from is stored with the songs: empty if nothing was committed, set as
    // soon as something was.
    EXPECT_EQ(folders->front().resumeAfter.empty(), committed == 0);
    // Killed at read 1, nothing may be committed; killed at 300 or 590, something must be.
    EXPECT_EQ(committed > 0, GetParam() > 1);

    std::mutex mutex;
    std::set<std::string> readAgain;
    ScanOptions options;
    options.fileRead = [&](const std::string& path) {
        const std::lock_guard<std::mutex> lock(mutex);
        readAgain.insert(path);
    };
    Result<ScanReport> resumed = library.scan(options);
    ASSERT_TRUE(resumed.ok()) << resumed.error();
    EXPECT_EQ(resumed->resumed, committed > 0);
    // Only the directories after the place reached are gone through, of the artists' and the
    // folder itself.
    ASSERT_EQ(resumed->folders.size(), 1u);
    // There are 61 directories, the 60 artists' and the folder itself. Had the child reported 21
    // done, the second scan would go through 40.
    EXPECT_EQ(resumed->folders[0].directoriesDone, artists + 1 - directoriesCommitted);
    // What was committed is not read again; everything else is read once.
    std::set<std::string> expected;
    // All the lyrics files less those whose songs survived the kill.
    for (const std::string& path : lyrics)
        if (!kept.count(path)) expected.insert(path);
    EXPECT_EQ(readAgain, expected);
    EXPECT_EQ(songPaths(library), lyrics);
    EXPECT_EQ(integrity(library), "ok");
    // Asks the search index to compare itself with the songs table, as a kill between writing the
    // one and the other must not leave them apart.
    EXPECT_EQ(sqlite3_exec(library.database().handle(),
                           "INSERT INTO songs_words(songs_words, rank) VALUES ('integrity-check', 1)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(library.database().handle());
    folders = library.folders();
    ASSERT_TRUE(folders.ok());
    EXPECT_TRUE(folders->front().scanComplete);
    // A finished scan clears the place, so the next one starts from the top.
    EXPECT_TRUE(folders->front().resumeAfter.empty());
}

// Killed at the first file read (nothing committed), half way, near the end. Batches of 50:
// the walk reads at most three batches ahead of the writer, so some are committed by then.
INSTANTIATE_TEST_SUITE_P(KillPoints, KilledScan, ::testing::Values(1, 300, 590));

// A child scans 3000 songs while the parent keeps searching, writing and counting in the same
// file. Neither may fail because the other holds the database.
TEST(TwoProcesses, OneScansWhileTheOtherSearchesAndWrites) {
    TempDir dir;
    makeSongs(dir, 300);
    writeFile(dir.path() / "first" / "First Song.sbt", sbtBytes("First Song", "Someone"));
    writeFile(dir.path() / "first" / "First Song.mp3", audioBytes());
    const std::string database = dir.file("library.sqlite3");
    {
        Result<Library> setup = Library::open(database);
        ASSERT_TRUE(setup.ok()) << setup.error();
        ASSERT_TRUE(setup.value().addFolder(dir.file("first")).ok());
        // Only the first folder is in the library at this point. The large one is added afterwards
        // and left unscanned for the child.
        ASSERT_TRUE(setup.value().scan().ok());
        ASSERT_TRUE(setup.value().addFolder(dir.file("songs")).ok());
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Result<Library> opened = Library::open(database);
        if (!opened) _exit(3);
        // Scans the large folder alone, so the song whose length the parent keeps changing is not
        // part of the child's work.
        _exit(opened.value().scanFolder(dir.file("songs")).ok() ? 0 : 4);
    }
    Result<Library> opened = Library::open(database);
    ASSERT_TRUE(opened.ok()) << opened.error();
    Library& library = opened.value();
    int status = 0;
    int rounds = 0;
    // Errors are gathered and checked after the loop, because a fatal assertion inside it would
    // leave the test with the child still running.
    std::vector<std::string> failures;
    // The body runs before the child is asked about, so there is at least one round even if the
    // scan ends at once.
    do {
        ++rounds;
        Result<std::vector<SearchHit>> first = library.search("first so");
        if (!first) failures.push_back(first.error());
        Result<std::vector<SearchHit>> some = library.search("song 3");
        if (!some) failures.push_back(some.error());
        if (first && !first->empty()) {
            // The value differs each round, so every write really changes the row.
            Result<bool> written = library.setLength(first->front().id, 1000 + rounds);
            if (!written) failures.push_back(written.error());
        }
        Result<Stats> stats = library.stats();
        if (!stats) failures.push_back(stats.error());
    } while (::waitpid(child, &status, WNOHANG) == 0);
    EXPECT_THAT(failures, ::testing::IsEmpty());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Result<std::vector<SearchHit>> first = library.search("first song");
    ASSERT_TRUE(first.ok());
    ASSERT_EQ(first->size(), 1u);
    // The last round's write must have lasted: after 7 rounds the length is 1007.
    EXPECT_EQ(first->front().lengthMs, 1000 + rounds);
    // 300 artists with ten songs each, and the one from the first folder.
    EXPECT_EQ(songPaths(library).size(), 3001u);
}

}  // namespace
}  // namespace syllabeat::library
