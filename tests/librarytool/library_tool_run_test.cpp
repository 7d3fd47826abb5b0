// syllabeat-library run as a real process against a real song folder: a night's invocations
// as a table, damaged and locked databases, JSON, and search --stdin through a pipe.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "song_folder.h"
#include "song_tree.h"
#include "tool_process.h"

namespace syllabeat::librarytool {
namespace {

using ::testing::HasSubstr;
using testing::ProcessRun;
using testing::runTool;
using ::testing::StartsWith;

// Reads in binary so that two readings can be compared byte for byte; a file that can't be opened
// gives an empty string.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets a new folder with three songs and a database path of its own, so no test sees
// another's queue. The usual order is addSongs(), which fills m_ids and m_paths, and then words()
// or filled(), which put those values into the command lines and the expected output.
class LibraryTool : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
        char folder[] = "/tmp/syllabeat-library-tool-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_dir = folder;
        m_songs = m_dir / "songs";
        // The last argument is the length in seconds. The three differ (3, 5 and 2), so a wait in
        // the queue tells which songs were counted.
        testing::writeSong(m_songs, "waterloo", "ABBA", "Waterloo", 3);
        testing::writeSong(m_songs / "queen", "bohemian", "Queen", "Bohemian Rhapsody", 5);
        testing::writeSong(m_songs / "queen", "radio", "Queen", "Radio Ga Ga", 2);
        // Only the name is set here; there is no database until a test runs the tool with it.
        m_db = (m_dir / "library.sqlite3").string();
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Fills in {db}, {songs}, {ID:Title} and {PATH:Title} (the first word of the title).
    std::string filled(std::string text) {
        // The search goes on behind the inserted text, so a value that contains its own
        // placeholder can't make the loop run forever.
        const auto replace = [&text](const std::string& from, const std::string& to) {
            for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        };
        replace("{db}", m_db);
        replace("{songs}", m_songs.string());
        // Before addSongs() both maps are empty, and the {ID:...} and {PATH:...} placeholders stay
        // in the text as they are.
        for (const auto& [word, id] : m_ids) replace("{ID:" + word + "}", std::to_string(id));
        for (const auto& [word, path] : m_paths) replace("{PATH:" + word + "}", path);
        return text;
    }
    // Placeholders are filled first, then the line is split at white space, and last the
    // underscores become spaces: "_anna_" reaches the tool as " anna ". Filled-in values go
    // through the same steps, so they must hold neither spaces nor underscores.
    std::vector<std::string> words(const std::string& line) {
        std::vector<std::string> result;
        std::istringstream in(filled(line));
        for (std::string w; in >> w;) {
            std::replace(w.begin(), w.end(), '_', ' ');
            result.push_back(w);
        }
        return result;
    }
    // Adds the songs without their lengths, which is why waits are unknown until a test runs a
    // scan. The ids and paths are then asked of the tool itself through its JSON search, so no
    // test has to assume how songs are numbered.
    void addSongs() {
        const ProcessRun added = runTool({"--db", m_db, "add", m_songs.string(), "--no-lengths"});
        ASSERT_EQ(added.code, 0) << added.err;
        for (const char* query : {"waterloo", "bohemian", "radio"}) {
            const ProcessRun found = runTool({"search", "--db", m_db, "--json", query});
            ASSERT_EQ(found.code, 0) << found.err;
            const nlohmann::json hits = nlohmann::json::parse(found.out);
            // With exactly one hit there is no doubt whose id is stored.
            ASSERT_EQ(hits.size(), 1u) << found.out;
            const std::string title = hits[0]["title"];
            // "Bohemian Rhapsody" is stored under "Bohemian". In "Waterloo" find() meets no space
            // and returns npos, and substr then takes the whole title.
            const std::string word = title.substr(0, title.find(' '));
            m_ids[word] = hits[0]["id"];
            m_paths[word] = hits[0]["path"];
        }
    }

    std::filesystem::path m_dir;
    std::filesystem::path m_songs;
    std::string m_db;
    std::map<std::string, std::int64_t> m_ids;
    std::map<std::string, std::string> m_paths;
};

// The steps run in order on one database, so each depends on those before it. The exit codes are 0
// for done, 1 for a request that can't be met, such as an unknown song, and 2 for a wrong command
// line.
struct Step {
    const char* args;  // words; "_" stands for a space inside one
    int code;
    const char* out;  // the whole standard output; nullptr: not compared
    const char* err;  // part of standard error; "" for none at all
};

// A night: requests, a scan that reads the lengths, the host's overrides and the turns.
const Step kNight[] = {
    {"queue add {ID:Waterloo} --singer Anna --db {db}", 0, "1\tAnna\tABBA\tWaterloo\tkey 0\twait 0:00\n", ""},
    {"--db {db} queue add {ID:Bohemian} --singer Ben --key -2", 0,
     "2\tBen\tQueen\tBohemian Rhapsody\tkey -2\twait unknown (1 song of unknown length)\n", ""},
    {"scan --db {db}", 0, nullptr, "scanning"},
    {"queue list --db {db}", 0,
     "1\tAnna\tABBA\tWaterloo\tkey 0\twait 0:00\n2\tBen\tQueen\tBohemian Rhapsody\tkey -2\twait 0:03\n", ""},
    {"queue --db={db} add {ID:Radio} --singer _anna_ --key +1", 0, "3\tAnna\tQueen\tRadio Ga Ga\tkey +1\twait 0:08\n",
     ""},
    {"queue move 3 1 --db {db}", 0, "1\tAnna\tQueen\tRadio Ga Ga\tkey +1\twait 0:00\n", ""},
    {"queue next --db {db}", 0, "Anna\tQueen\tRadio Ga Ga\tkey +1\t{PATH:Radio}\n",
     "Next: Ben \u2014 Bohemian Rhapsody\n"},
    {"queue add {ID:Radio} --singer ANNA --db {db}", 0, "3\tAnna\tQueen\tRadio Ga Ga\tkey +1\twait 0:08\n",
     "Anna last sang this song in key +1, so it is offered again (--key chooses another).\n"},
    {"queue remove 5 --db {db}", 1, "", "There is no entry 5 in the queue; it holds 3 entries"},
    {"queue move 0 1 --db {db}", 2, "", "usage: syllabeat-library"},
    {"queue remove 1 --db {db}", 0, "Removed: Ben\tQueen\tBohemian Rhapsody\n", ""},
    {"queue add 9999 --singer Cleo --db {db}", 1, "", "The library has no song 9999"},
    {"queue add {ID:Waterloo} --singer Cleo --key 9 --db {db}", 2, "", "--key takes a key from -6 to +6"},
    {"stats --db {db}", 0, nullptr, ""},
    {"queue clear --db {db}", 0, "Removed 2 entries from the queue.\n", ""},
    {"queue next --db {db}", 1, "", "The queue is empty"},
    {"queue list --db {db}", 0, "", ""},
    {"search waterloo --db {db}", 0, "{ID:Waterloo}\tABBA\tWaterloo\t{PATH:Waterloo}\n", ""},
    {"--db {db} search --limit 1 radio ga", 0, "{ID:Radio}\tQueen\tRadio Ga Ga\t{PATH:Radio}\n", ""},
    {"search nothinglikethis --db {db}", 0, "", ""},
    {"play --db {db}", 2, "", "unknown command \"play\""},
    {"", 2, "", "usage: syllabeat-library"},
    {"--version", 0, "syllabeat-library 0.1.0\n", ""},
};

// The waits add up the songs ahead: Bohemian Rhapsody waits 0:03 behind Waterloo, and Radio Ga Ga
// 0:08 behind both (3 + 5). After Anna has sung Radio Ga Ga, Ben is next although her Waterloo
// stood before his song. Her new request is third, again at 0:08, behind his 5 seconds and her own
// 3. " anna " and "ANNA" both count as Anna. Neither refused request for Cleo leaves an entry, so
// clearing removes 2.
TEST_F(LibraryTool, RunsANightAsATableOfInvocations) {
    addSongs();
    for (const Step& step : kNight) {
        // Names the step in every failure below, with the placeholders filled in.
        SCOPED_TRACE(filled(step.args));
        const ProcessRun run = runTool(words(step.args));
        EXPECT_EQ(run.code, step.code) << run.err;
        if (step.out) {
            EXPECT_EQ(run.out, filled(step.out));
        }
        // An empty err rules out the tool's own complaints, which begin with its name and a colon.
        // Other text on standard error doesn't fail the step.
        if (std::string(step.err).empty()) {
            EXPECT_EQ(run.err.find("syllabeat-library:"), std::string::npos) << run.err;
        } else {
            EXPECT_THAT(run.err, HasSubstr(step.err));
        }
        // Checked apart from err, so that a step which looks for a particular complaint proves the
        // usage text as well.
        if (step.code == 2) {
            EXPECT_THAT(run.err, HasSubstr("usage: syllabeat-library"));
        }
    }
}

// Three songs of two files each make the 6 files, and songs with its subfolder queen make the 2
// folders.
TEST_F(LibraryTool, AddScansWithProgressASummaryAndLengths) {
    const ProcessRun run = runTool({"add", m_songs.string(), "--db", m_db});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("scanning " + m_songs.string()));
    EXPECT_THAT(run.out, HasSubstr(m_songs.string() +
                                   ": 3 added, 0 changed, 0 removed, 0 with problems (6 files in 2 folders)"));
    EXPECT_THAT(run.out, HasSubstr("lengths: 3 read, 0 could not be read"));
    // Nothing on disk has changed, so the second scan adds no song and doesn't read a length
    // again.
    const ProcessRun again = runTool({"scan", "--db", m_db});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_THAT(again.out, HasSubstr(": 0 added, 0 changed, 0 removed"));
    EXPECT_THAT(again.out, HasSubstr("lengths: 0 read, 0 could not be read"));
    const std::string queen = (m_songs / "queen").string();
    // A second database, so the songs of the queen folder count as new. With one folder the
    // wording has to turn to the singular, "1 folder".
    const ProcessRun one = runTool({"add", queen, "--no-lengths", "--db", (m_dir / "queen.sqlite3").string()});
    EXPECT_THAT(one.out, HasSubstr(queen + ": 2 added, 0 changed, 0 removed, 0 with problems (4 files in 1 folder)"));
    EXPECT_THAT(one.err, HasSubstr("scanning " + queen + ": 1 folder, 4 files, 2 songs added"));
    const ProcessRun stats = runTool({"stats", "--db", m_db});
    EXPECT_THAT(stats.out, HasSubstr("songs\t3\n"));
    EXPECT_THAT(stats.out, HasSubstr("queue\t0\n"));
}

TEST_F(LibraryTool, ReadsLengthsInZipsAndMidiAndNotesWhatItCannotRead) {
    // A zipped MP3+CDG pair (FFmpeg reads the member from memory whatever its name says), a
    // karaoke MIDI of four notes ending at tick 1680 (480 ticks a quarter at 120 bpm: 1.75 s),
    // and a song whose audio is no audio.
    const std::filesystem::path wav = m_dir / "two.wav";
    // Lies beside the songs folder and not in it, so the scan doesn't count it as a file of its
    // own.
    testing::writeSilentWav(wav, 2);
    library::test::writeZip((m_songs / "zipped.zip").string(),
                            {{"zipped.mp3", readBytes(wav)}, {"zipped.cdg", std::string(96 * 4, '\0')}});
    std::filesystem::copy_file(std::string(SYLLABEAT_FIXTURES) + "/editor/karaoke_song.kar", m_songs / "sun.kar");
    testing::writeSong(m_songs, "broken", "Nobody", "Broken", 1);
    // writeSong first makes a complete song, then only its sound is overwritten. The lyrics stay
    // good, so the song is still added and just its length fails.
    std::ofstream(m_songs / "broken.wav", std::ios::trunc) << "this is no sound";
    const ProcessRun run = runTool({"add", m_songs.string(), "--db", m_db});
    ASSERT_EQ(run.code, 0) << run.err;
    // The three songs from SetUp plus zipped, sun and broken make 6; all but broken give a length,
    // hence 5 read and 1 not.
    EXPECT_THAT(run.out, HasSubstr(": 6 added"));
    EXPECT_THAT(run.out, HasSubstr("lengths: 5 read, 1 could not be read"));
    const std::pair<const char*, int> expected[] = {{"zipped", 2000}, {"sun", 1750}, {"waterloo", 3000}};
    for (const auto& [query, lengthMs] : expected) {
        const ProcessRun found = runTool({"search", "--json", query, "--db", m_db});
        ASSERT_EQ(found.code, 0) << found.err;
        const nlohmann::json hits = nlohmann::json::parse(found.out);
        ASSERT_EQ(hits.size(), 1u) << query << ": " << found.out;
        EXPECT_EQ(hits[0]["length_ms"], lengthMs) << query;
    }
    // The file that could not be read is a problem of its song and is not read again.
    EXPECT_THAT(runTool({"stats", "--db", m_db}).out, HasSubstr("problems\t1\n"));
    EXPECT_THAT(runTool({"scan", "--db", m_db}).out, HasSubstr("lengths: 0 read, 0 could not be read"));
}

TEST_F(LibraryTool, NoLengthsLeavesTheSecondPassOut) {
    const ProcessRun run = runTool({"add", "--no-lengths", m_songs.string(), "--db", m_db});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.out, ::testing::Not(HasSubstr("lengths:")));
    const ProcessRun found = runTool({"search", "--json", "waterloo", "--db", m_db});
    ASSERT_EQ(found.code, 0) << found.err;
    // An unread length is null in the JSON and not 0, so it can't be taken for a song without
    // duration.
    EXPECT_TRUE(nlohmann::json::parse(found.out)[0]["length_ms"].is_null()) << found.out;
    // The song itself hasn't changed since it was added; the scan still fills in its missing
    // length.
    ASSERT_EQ(runTool({"scan", "--db", m_db}).code, 0);
    const ProcessRun after = runTool({"search", "--json", "waterloo", "--db", m_db});
    EXPECT_EQ(nlohmann::json::parse(after.out)[0]["length_ms"], 3000) << after.out;
}

TEST_F(LibraryTool, ListsTheQueueAsJson) {
    addSongs();
    // Needed because addSongs() leaves the lengths out; the wait of the second entry is checked in
    // milliseconds below.
    ASSERT_EQ(runTool({"scan", "--db", m_db}).code, 0);
    ASSERT_EQ(runTool(words("queue add {ID:Bohemian} --singer Anna --key -3 --db {db}")).code, 0);
    ASSERT_EQ(runTool(words("queue add {ID:Waterloo} --singer Ben --db {db}")).code, 0);
    const ProcessRun run = runTool({"--db", m_db, "queue", "list", "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json list = nlohmann::json::parse(run.out);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["position"], 1);
    EXPECT_EQ(list[0]["singer"], "Anna");
    EXPECT_EQ(list[0]["title"], "Bohemian Rhapsody");
    EXPECT_EQ(list[0]["artist"], "Queen");
    EXPECT_EQ(list[0]["key"], -3);
    EXPECT_EQ(list[0]["wait_ms"], 0);
    EXPECT_EQ(list[1]["position"], 2);
    EXPECT_EQ(list[1]["singer"], "Ben");
    // Bohemian Rhapsody, 5 seconds long, is the one song ahead. Its length is known, so
    // wait_unknown is 0.
    EXPECT_EQ(list[1]["wait_ms"], 5000);
    EXPECT_EQ(list[1]["wait_unknown"], 0);
    EXPECT_EQ(list[1]["requested_by"], "host");
    EXPECT_EQ(list[1]["approved"], true);
}

TEST_F(LibraryTool, SearchStdinAnswersEachQueryAsItComesThroughAPipe) {
    addSongs();
    testing::ToolSession session({"search", "--stdin", "--db", m_db});
    // Each answer is read before the next query is sent: an answer held back in a buffer
    // would leave this waiting.
    session.send("waterloo\n");
    // One line for each hit and then an empty line, which tells the reader that the answer is
    // complete.
    EXPECT_EQ(session.readAnswer(), filled("{ID:Waterloo}\tABBA\tWaterloo\t{PATH:Waterloo}\n\n"));
    session.send("nothinglikethis\n");
    // No hits still give the closing empty line; without it a reader couldn't tell "nothing found"
    // from "not answered yet".
    EXPECT_EQ(session.readAnswer(), "\n");
    session.send("bohemian\n");
    EXPECT_EQ(session.readAnswer(), filled("{ID:Bohemian}\tQueen\tBohemian Rhapsody\t{PATH:Bohemian}\n\n"));
    EXPECT_EQ(session.finish(), 0);
}

// All queries are sent at once here, since only the form of the answers matters: one line for each
// query. "queen" finds two songs through their artist.
TEST_F(LibraryTool, SearchStdinWithJsonGivesAnArrayALine) {
    addSongs();
    const ProcessRun run = runTool({"search", "--stdin", "--json", "--db", m_db}, "waterloo\nqueen\n");
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.out);
    std::string first;
    std::string second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(nlohmann::json::parse(first).size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(second).size(), 2u);
}

TEST_F(LibraryTool, ADamagedDatabaseIsRefusedAndLeftAsItWas) {
    addSongs();
    // With an entry in the queue, "queue next" and "queue clear" would have something to change if
    // the damage went unnoticed.
    ASSERT_EQ(runTool(words("queue add {ID:Waterloo} --singer Anna --db {db}")).code, 0);
    // The file with a page in the middle overwritten: SQLite still opens it.
    std::string bytes = readBytes(m_db);
    // Makes sure that the overwritten bytes, 8192 to 12287, lie inside the file. Writing past the
    // end of the string would be undefined, and the part before them, with SQLite's file header,
    // stays intact.
    ASSERT_GT(bytes.size(), 3u * 4096);
    for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    const std::filesystem::path damaged = m_dir / "damaged.sqlite3";
    std::ofstream(damaged, std::ios::binary) << bytes;
    // The other kind of bad file: plain text without SQLite's header.
    const std::filesystem::path foreign = m_dir / "notes.sqlite3";
    std::ofstream(foreign, std::ios::binary) << "These are my notes, not a database.\n";
    for (const std::filesystem::path& file : {damaged, foreign}) {
        // Taken once for each file and compared after every command, so a single changed byte is
        // noticed at the command that caused it.
        const std::string before = readBytes(file);
        for (const char* line : {"queue list", "queue add 1 --singer Anna", "queue next", "queue clear",
                                 "search waterloo", "stats", "scan --no-lengths"}) {
            SCOPED_TRACE(file.filename().string() + ": " + line);
            std::vector<std::string> args = words(line);
            // Added after words() has run, so the path isn't split and keeps its underscores.
            args.push_back("--db");
            args.push_back(file.string());
            const ProcessRun run = runTool(args);
            // 1 and not 2: the command line is right and the file is at fault, which is also why
            // no usage text may appear.
            EXPECT_EQ(run.code, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_THAT(run.err, StartsWith("syllabeat-library: "));
            EXPECT_THAT(run.err, HasSubstr(file.string()));
            EXPECT_THAT(run.err, ::testing::Not(HasSubstr("usage:")));
            EXPECT_EQ(readBytes(file), before);
        }
    }
}

TEST_F(LibraryTool, ALockedDatabaseIsReportedAndNothingChanges) {
    addSongs();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(m_db.c_str(), &holder), SQLITE_OK);
    // An exclusive transaction keeps other connections from writing. It is held by this test
    // process while the tool runs as another one, as with a second program at the same database.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const ProcessRun run = runTool(words("queue add {ID:Waterloo} --singer Anna --db {db}"));
    // The lock has to be released before the queue is listed below, or that run would meet it too.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.err, HasSubstr("held by another program"));
    EXPECT_THAT(run.err, HasSubstr("nothing was changed"));
    const ProcessRun list = runTool({"queue", "list", "--db", m_db});
    EXPECT_EQ(list.code, 0) << list.err;
    // An empty list proves the message true: the refused request left no entry behind.
    EXPECT_EQ(list.out, "");
}

// Help that was asked for is a result, so it goes to standard output with code 0. After a wrong
// command line the usage text goes to standard error with code 2, as the table of the night shows.
TEST_F(LibraryTool, HelpGoesToStandardOutput) {
    const ProcessRun run = runTool({"--help"});
    EXPECT_EQ(run.code, 0);
    EXPECT_THAT(run.out, StartsWith("usage: syllabeat-library"));
    EXPECT_THAT(run.out, HasSubstr("queue move FROM TO"));
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace syllabeat::librarytool
