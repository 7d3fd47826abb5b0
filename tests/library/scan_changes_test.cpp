// A second scan: what changed is read again, what did not is not, what is gone goes, and a
// folder that is away keeps its songs until it is back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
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

// Checks how a second scan treats a folder that has changed since the first, and a few library
// calls around it: adding and removing folders, reading lengths, cancelling. The Rescan fixture
// writes four songs to disk, scans them once, and records the file names which later scans open.
// Its tests then alter the disk, scan again and compare the scan's report, the rows of the songs
// table, the recorded names and the search. The other tests build their own trees and libraries.
// Direct SQL looks behind the library's interface, so ids and the search index can be checked too.
struct Row {
    std::int64_t id;
    std::string title;
    bool missing;
};

// The map is keyed by bare file name, not by path, so a test's songs must differ in name across
// all directories; a second one of the same name would replace the first and the sizes compared
// below would be short by one.
std::map<std::string, Row> rows(Library& library) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(library.database().handle(), "SELECT path, id, title, missing FROM songs", -1, &stmt, nullptr);
    std::map<std::string, Row> out;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out[std::filesystem::path(columnText(stmt, 0)).filename().string()] = {columnInt(stmt, 1), columnText(stmt, 2),
                                                                               columnInt(stmt, 3) != 0};
    sqlite3_finalize(stmt);
    return out;
}

// FTS5 compares its index with the songs table it was made from.
bool searchIndexAgrees(Library& library) {
    // The insert is a command to FTS5 and adds no row. The 1 given as rank asks for the comparison
    // with the songs table as well as the index's own structure, and a mismatch comes back as an
    // error code instead of SQLITE_OK.
    return sqlite3_exec(library.database().handle(),
                        "INSERT INTO songs_words(songs_words, rank) VALUES ('integrity-check', 1)", nullptr, nullptr,
                        nullptr) == SQLITE_OK;
}

// GoogleTest makes a new fixture for each test, so each starts from its own directory and a
// library that has already been scanned once.
class Rescan : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"One", "Two", "Three"}) {
            writeFile(m_dir.path() / "songs" / "A" / (std::string(name) + ".sbt"), sbtBytes(name, "Artist"));
            writeFile(m_dir.path() / "songs" / "A" / (std::string(name) + ".mp3"), audioBytes());
        }
        // Alone in its directory, so removing B takes exactly one song away.
        writeFile(m_dir.path() / "songs" / "B" / "Four.sbt", sbtBytes("Four", "Artist"));
        writeFile(m_dir.path() / "songs" / "B" / "Four.mp3", audioBytes());
        // The database lies beside the songs folder, not in it, so renaming or removing that
        // folder leaves the library's own file where it is.
        Result<Library> opened = Library::open(m_dir.file("library.sqlite3"));
        ASSERT_TRUE(opened.ok()) << opened.error();
        m_library.emplace(std::move(opened).value());
        ASSERT_TRUE(m_library->addFolder(folder()).ok());
        // The first scan has to succeed here, since the tests measure what differs from it. A
        // fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(scan().ok());
    }

    std::string folder() const { return m_dir.file("songs"); }

    // Runs one scan and leaves in m_read what it opened. The set is emptied first, so it speaks
    // for the latest scan alone. The tests look at it without the lock, which relies on the
    // callback not being called after the scan has returned.
    Result<ScanReport> scan() {
        m_read.clear();
        ScanOptions options;
        options.fileRead = [this](const std::string& path) {
            // The lock lets the callback be called from several threads at once; inserting into a
            // std::set without it would be a data race.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_read.insert(std::filesystem::path(path).filename().string());
        };
        return m_library->scan(options);
    }

    TempDir m_dir;
    // Optional because the library can only be made in SetUp, after the files are written. It is
    // declared after m_dir and so is destroyed before it.
    std::optional<Library> m_library;
    std::mutex m_mutex;
    // Bare file names; a file opened twice in one scan shows up once.
    std::set<std::string> m_read;
};

TEST_F(Rescan, ReadsOnlyWhatChangedKeepsIdsAndRemovesWhatIsGone) {
    const std::map<std::string, Row> before = rows(*m_library);
    ASSERT_EQ(before.size(), 4u);

    // Nothing changed: nothing is read.
    Result<ScanReport> unchanged = scan();
    ASSERT_TRUE(unchanged.ok()) << unchanged.error();
    EXPECT_TRUE(m_read.empty());
    // The three counts are added up so that one comparison with 0 covers them.
    EXPECT_EQ(
        unchanged->folders[0].songsAdded + unchanged->folders[0].songsChanged + unchanged->folders[0].songsRemoved, 0);

    // A new title (another size), a song removed, a song added, a whole folder gone.
    writeFile(m_dir.path() / "songs" / "A" / "One.sbt", sbtBytes("One, sung again", "Artist"));
    // Two.mp3 stays behind: without its lyrics file it no longer makes a song, so the removal
    // still counts.
    std::filesystem::remove(m_dir.path() / "songs" / "A" / "Two.sbt");
    writeFile(m_dir.path() / "songs" / "A" / "Five.sbt", sbtBytes("Five", "Artist"));
    writeFile(m_dir.path() / "songs" / "A" / "Five.mp3", audioBytes());
    std::filesystem::remove_all(m_dir.path() / "songs" / "B");
    Result<ScanReport> changed = scan();
    ASSERT_TRUE(changed.ok()) << changed.error();
    // Three.sbt is unchanged and is not opened, and the new Five.mp3 is not reported as read
    // either: only lyrics files are expected here.
    EXPECT_EQ(m_read, (std::set<std::string>{"One.sbt", "Five.sbt"}));
    EXPECT_EQ(changed->folders[0].songsAdded, 1);
    EXPECT_EQ(changed->folders[0].songsChanged, 1);
    // Two.sbt, removed by itself, and Four.sbt, which went with folder B.
    EXPECT_EQ(changed->folders[0].songsRemoved, 2);

    const std::map<std::string, Row> after = rows(*m_library);
    // Four songs, less two removed, plus one added.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after.at("One.sbt").title, "One, sung again");
    EXPECT_EQ(after.at("One.sbt").id, before.at("One.sbt").id);  // the queue's entries still point at it
    // The unchanged song keeps its id as well, so its row was not deleted and made anew under
    // another id.
    EXPECT_EQ(after.at("Three.sbt").id, before.at("Three.sbt").id);
    EXPECT_TRUE(after.count("Five.sbt"));
    // Finds the song by words that only the new title has, so the index must have followed the
    // update of the row.
    Result<std::vector<SearchHit>> found = m_library->search("sung again");
    ASSERT_TRUE(found.ok()) << found.error();
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().title, "One, sung again");
    // A search shows only the words it asks for; the check over the whole index would also notice
    // words left over from the old title or from removed songs.
    EXPECT_TRUE(searchIndexAgrees(*m_library)) << sqlite3_errmsg(m_library->database().handle());
    Result<std::vector<SearchHit>> gone = m_library->search("four");
    ASSERT_TRUE(gone.ok()) << gone.error();
    EXPECT_TRUE(gone->empty());
}

// The steps run in order and each starts from the disk as the one before left it: away, back,
// empty, back. Moving one, or adding one between them, changes what the following renames find.
TEST_F(Rescan, AFolderThatIsAwayKeepsItsSongsMarkedMissingUntilItIsBack) {
    const std::filesystem::path away = m_dir.path() / "unplugged";
    // One change to the disk and the missing flag that the folder and all its songs must have
    // after the scan that follows it.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool missing;
    };
    // Renaming a directory leaves the sizes and times of the files in it as they were, so a folder
    // that returns looks unchanged to the scan.
    const Step steps[] = {
        {"renamed away", [&] { std::filesystem::rename(folder(), away); }, true},
        {"back", [&] { std::filesystem::rename(away, folder()); }, false},
        // An unplugged drive leaves its mount point, empty.
        {"an empty mount point",
         [&] {
             // Here the folder exists and can be listed, so its being there is not enough to tell
             // the scan that the four songs were deleted.
             std::filesystem::rename(folder(), away);
             std::filesystem::create_directory(folder());
         },
         true},
        {"mounted again",
         [&] {
             // std::filesystem::remove takes a directory only when it is empty and throws
             // otherwise, so this also shows that nothing was put into the folder.
             std::filesystem::remove(folder());
             std::filesystem::rename(away, folder());
         },
         false},
    };
    // Taken once, before the first step, so ids are compared with the original ones through all
    // four steps and not just with those of the step before.
    const std::map<std::string, Row> before = rows(*m_library);
    for (const Step& step : steps) {
        step.change();
        Result<ScanReport> report = scan();
        ASSERT_TRUE(report.ok()) << step.what << ": " << report.error();
        const std::map<std::string, Row> now = rows(*m_library);
        // Sizes are compared first, and fatally: a row lost while the folder is away would
        // otherwise go unnoticed by the loop, which goes through the rows that are left.
        ASSERT_EQ(now.size(), before.size()) << step.what;
        for (const auto& [name, row] : now) {
            EXPECT_EQ(row.missing, step.missing) << step.what << " " << name;
            EXPECT_EQ(row.id, before.at(name).id) << step.what << " " << name;
        }
        // A missing song is still found by the search, and the hit carries the flag so that a
        // caller can tell.
        Result<std::vector<SearchHit>> found = m_library->search("three");
        ASSERT_TRUE(found.ok()) << found.error();
        ASSERT_EQ(found->size(), 1u) << step.what;
        EXPECT_EQ(found->front().missing, step.missing) << step.what;
        Result<std::vector<Folder>> folders = m_library->folders();
        ASSERT_TRUE(folders.ok());
        EXPECT_EQ(folders->front().missing, step.missing) << step.what;
        // Holds for the return as well: the songs are marked present again without opening a
        // single lyrics file.
        EXPECT_TRUE(m_read.empty()) << step.what;
    }
}

// No scan runs after the removal, so removeFolder itself has to take out the songs and their words
// in the index.
TEST_F(Rescan, RemovingAFolderTakesItsSongsOutOfTheSearch) {
    Result<bool> removed = m_library->removeFolder(folder());
    ASSERT_TRUE(removed.ok()) << removed.error();
    EXPECT_TRUE(*removed);
    EXPECT_TRUE(rows(*m_library).empty());
    EXPECT_TRUE(searchIndexAgrees(*m_library)) << sqlite3_errmsg(m_library->database().handle());
    Result<std::vector<SearchHit>> found = m_library->search("one");
    ASSERT_TRUE(found.ok());
    EXPECT_TRUE(found->empty());
    // Removing a folder that is not in the library is no error: the result is ok and holds false.
    Result<bool> again = m_library->removeFolder(folder());
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(*again);
}

TEST(AddFolder, RefusesWhatIsNoFolderAndFoldersThatOverlap) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "music" / "inner");
    writeFile(dir.path() / "file.mp3", audioBytes());
    Result<Library> opened = Library::open(dir.file("library.sqlite3"));
    ASSERT_TRUE(opened.ok()) << opened.error();
    Library& library = opened.value();
    // The trailing slash is dropped before the path is stored, so both spellings mean one folder.
    Result<Folder> music = library.addFolder(dir.file("music") + "/");
    ASSERT_TRUE(music.ok()) << music.error();
    EXPECT_EQ(music->path, dir.file("music"));
    // Adding the same folder again succeeds and gives back the entry already there, with the same
    // id.
    Result<Folder> again = library.addFolder(dir.file("music"));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->id, music->id);
    struct Case {
        std::string path;
        std::string message;
    };
    // A file and a path that does not exist are refused as no folder; a directory inside music is
    // refused because the two would overlap.
    const Case cases[] = {
        {dir.file("file.mp3"), "is not a folder; nothing was added"},
        {dir.file("nowhere"), "is not a folder; nothing was added"},
        {dir.file("music/inner"), "which is in the library already; nothing was added"},
        {dir.file(""), "which is in the library already; nothing was added"},
    };
    for (const Case& c : cases) {
        Result<Folder> refused = library.addFolder(c.path);
        ASSERT_FALSE(refused.ok()) << c.path;
        EXPECT_THAT(refused.error(), ::testing::HasSubstr(c.message)) << c.path;
    }
    // Still one folder after two accepted calls for the same path and all the refused ones.
    Result<std::vector<Folder>> folders = library.folders();
    ASSERT_TRUE(folders.ok());
    EXPECT_EQ(folders->size(), 1u);
}

TEST(Lengths, AreReadByTheCallersReaderAndStored) {
    TempDir dir;
    writeFile(dir.path() / "songs" / "Good.sbt", sbtBytes("Good", "A"));
    writeFile(dir.path() / "songs" / "Good.mp3", audioBytes());
    writeFile(dir.path() / "songs" / "Bad.sbt", sbtBytes("Bad", "A"));
    // An empty audio file does not keep the scan from adding the song; the fault only shows when
    // its length is read.
    writeFile(dir.path() / "songs" / "Bad.mp3", "");
    Result<Library> opened = Library::open(dir.file("library.sqlite3"));
    ASSERT_TRUE(opened.ok()) << opened.error();
    Library& library = opened.value();
    ASSERT_TRUE(library.addFolder(dir.file("songs")).ok());
    ASSERT_TRUE(library.scan().ok());
    Result<std::vector<LengthWanted>> wanted = library.songsWithoutLength(10);
    ASSERT_TRUE(wanted.ok()) << wanted.error();
    ASSERT_EQ(wanted->size(), 2u);
    // The library leaves measuring to the function it is given. Good.mp3 gets a fixed 183000 and
    // Bad.mp3, being empty, gets an error, which does not fail the call as a whole.
    Result<int> stored = library.readLengths(
        [](const LengthWanted& song) -> Result<std::int64_t> {
            if (std::filesystem::file_size(song.audio) == 0) return Error{"Bad.mp3 holds no audio."};
            return std::int64_t(183000);
        },
        10);
    ASSERT_TRUE(stored.ok()) << stored.error();
    // Only lengths that were stored are counted, so 1 of the 2 songs tried.
    EXPECT_EQ(*stored, 1);
    Result<std::vector<LengthWanted>> left = library.songsWithoutLength(10);
    ASSERT_TRUE(left.ok());
    // The song whose audio failed has left the list too, so it is not offered again on the next
    // call.
    EXPECT_TRUE(left->empty());
    Result<std::vector<SearchHit>> good = library.search("good");
    ASSERT_TRUE(good.ok());
    ASSERT_EQ(good->size(), 1u);
    EXPECT_EQ(good->front().lengthMs, 183000);
    Result<std::vector<Problem>> problems = library.problems();
    ASSERT_TRUE(problems.ok());
    ASSERT_EQ(problems->size(), 1u);
    EXPECT_EQ(problems->front().reason, "Bad.mp3 holds no audio.");
    // A problem with a song's audio carries the id of that song, which is not 0.
    EXPECT_NE(problems->front().song, 0);
}

}  // namespace
}  // namespace syllabeat::library

namespace syllabeat::library {
namespace {

// Thirty artists with four songs each make 120 songs. The first scan is cancelled from its own
// progress callback, the second runs with the same options and must add exactly the rest.
TEST(CancelledScan, StopsAfterACommitAndTheNextGoesOnFromThere) {
    TempDir dir;
    for (int a = 0; a < 30; ++a)
        for (int s = 0; s < 4; ++s) {
            const std::filesystem::path stem =
                dir.path() / "songs" / ("Artist " + std::to_string(a)) / ("Song " + std::to_string(s));
            writeFile(stem.string() + ".sbt", sbtBytes("Song " + std::to_string(s), "Artist " + std::to_string(a)));
            writeFile(stem.string() + ".mp3", audioBytes());
        }
    Result<Library> opened = Library::open(dir.file("library.sqlite3"));
    ASSERT_TRUE(opened.ok()) << opened.error();
    Library& library = opened.value();
    ASSERT_TRUE(library.addFolder(dir.file("songs")).ok());

    // The options hold only a pointer to the flag, so it has to outlive both scans.
    std::atomic<bool> cancel{false};
    int reports = 0;
    ScanOptions options;
    options.batchReads = 10;
    options.cancel = &cancel;
    options.progress = [&](const ScanProgress&) {
        ++reports;
        cancel = true;
    };
    Result<ScanReport> first = library.scan(options);
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_TRUE(first->cancelled);
    // The scan stops without reporting again, although the flag was set during the first report.
    EXPECT_EQ(reports, 1);
    const std::int64_t committed = first->folders[0].songsAdded;
    // At least one batch of ten is in, and fewer than all 120 songs, so the second scan has
    // something to go on from and something left to do.
    EXPECT_GE(committed, 10);
    EXPECT_LT(committed, 120);
    Result<std::vector<Folder>> folders = library.folders();
    ASSERT_TRUE(folders.ok());
    EXPECT_FALSE(folders->front().resumeAfter.empty());
    EXPECT_EQ(folders->front().songs, committed);

    // The options still point at the flag, so leaving it set would cancel the second scan as well.
    cancel = false;
    options.progress = nullptr;
    Result<ScanReport> second = library.scan(options);
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_FALSE(second->cancelled);
    EXPECT_TRUE(second->resumed);
    // With 12 songs committed, for example, the second scan adds 108; songs from the first scan
    // are not counted again.
    EXPECT_EQ(second->folders[0].songsAdded, 120 - committed);
    folders = library.folders();
    ASSERT_TRUE(folders.ok());
    EXPECT_EQ(folders->front().songs, 120);
    EXPECT_TRUE(folders->front().scanComplete);
}

}  // namespace
}  // namespace syllabeat::library
