// What a scan makes of each kind of song and of files that are no song.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "library/library.h"
#include "library/sql_row.h"
#include "song_tree.h"
#include "temp_dir.h"

namespace syllabeat::library {
namespace {

using test::audioBytes;
using test::readFile;
using test::sbtBytes;
using test::TempDir;
using test::writeFile;
using test::writeZip;
using ::testing::HasSubstr;

// Scans small directory trees and checks which songs and which problems the library makes of them.
// Each tree is a TreeCase from one table, giving the files to write and the songs and problems
// expected. For each case the parameterised test writes the files, adds the folder, scans it,
// reads the songs back by SQL and the problems through the library, and compares both with the
// table. A new kind of song or of damaged file therefore needs only another entry in the table.
struct ExpectedSong {
    std::string path;  // relative to the folder
    std::string format;
    std::string title;
    std::string artist;
    // Compares all four fields, and lets EXPECT_EQ compare whole vectors of songs.
    bool operator==(const ExpectedSong&) const = default;
};

// GoogleTest prints values through this operator when a comparison fails; without it the message
// would show raw bytes. It has to stay in the namespace of ExpectedSong to be found.
std::ostream& operator<<(std::ostream& out, const ExpectedSong& song) {
    return out << "{" << song.path << ", " << song.format << ", " << song.title << ", " << song.artist << "}";
}

// The path is relative to the folder, as with the songs. The reason is matched as a substring, so
// the full message may say more.
struct ExpectedProblem {
    std::string path;
    std::string reason;  // a part of it
};

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must not occur twice.
struct TreeCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // relative path, bytes ("zip:" makes a zip)
    std::vector<ExpectedSong> songs;
    // Has to be listed in order of path, because the test compares problems position by position;
    // songs may be listed in any order, as the test sorts them.
    std::vector<ExpectedProblem> problems;
};

// 24 times 300 zero bytes, 7200 in all, so a graphics file is there and not empty.
std::string cdgBytes() { return std::string(24 * 300, '\0'); }

// The directory of the fixtures is set as a macro by the build; wrapping it in std::string lets +
// join the rest of the path.
const std::string kKarFixture = std::string(SYLLABEAT_FIXTURES) + "/interchange/kar_type1_slash_backslash.kar";

std::vector<TreeCase> treeCases() {
    // The two raw literals stand side by side and are joined into one line of JSON, with nothing
    // in between.
    const std::string json =
        R"({"audio":"Sun.mp3","author":"Band","cyear":"2005","records":[{"text":"Hel","time":800},)"
        R"({"text":"lo","time":950}],"songname":"Sun","tag":"MP3","writer":"Me"})";
    // Names fill in what a file does not say: SC8125-01 - ABBA - Waterloo gives artist ABBA and
    // title Waterloo, while SF001-05 - Tainted Love gives only a title, the code being dropped.
    // Where one audio file has several lyrics files, sbt goes before cdg and cdg before lrc. Text
    // files without a song and audio without lyrics give neither song nor problem. In Bad.sbt the
    // literal is split after \x11 because a hex escape would otherwise swallow the digits of 2001
    // and the A of Artist.
    return {
        {"LyricsFileWithAudio",
         {{"Queen - Bohemian.sbt", sbtBytes("Bohemian Rhapsody", "Queen", false)},
          {"Queen - Bohemian.mp3", audioBytes()}},
         {{"Queen - Bohemian.sbt", "sbt", "Bohemian Rhapsody", "Queen"}},
         {}},
        {"LyricsFileNamesItsAudioByTag",
         {{"Song.sbt", sbtBytes("Wave", "Band", true, "WAV")}, {"song.WAV", audioBytes()}, {"Song.mp3", audioBytes()}},
         {{"Song.sbt", "sbt", "Wave", "Band"}},
         {}},
        {"DiscCodeArtistTitleFromTheName",
         {{"SC8125-01 - ABBA - Waterloo.sbt", sbtBytes("", "", false)},
          {"SC8125-01 - ABBA - Waterloo.mp3", audioBytes()}},
         {{"SC8125-01 - ABBA - Waterloo.sbt", "sbt", "Waterloo", "ABBA"}},
         {}},
        {"NameFormsOfTheOtherFormats",
         {{"Blondie - Call Me.lrc", "[00:01.00]Call me\n"},
          {"Blondie - Call Me.mp3", audioBytes()},
          {"Heart of Glass.lrc", "[00:01.00]Once I had a love\n"},
          {"Heart of Glass.mp3", audioBytes()},
          {"SF001-05 - Tainted Love.cdg", cdgBytes()},
          {"SF001-05 - Tainted Love.mp3", audioBytes()}},
         {{"Blondie - Call Me.lrc", "lrc", "Call Me", "Blondie"},
          {"Heart of Glass.lrc", "lrc", "Heart of Glass", ""},
          {"SF001-05 - Tainted Love.cdg", "cdg", "Tainted Love", ""}},
         {}},
        {"LrcTagsWin",
         {{"x.lrc", "[ti:Поле]\n[ar:Любэ]\n[00:01.00]Ой\n"}, {"x.mp3", audioBytes()}},
         {{"x.lrc", "lrc", "Поле", "Любэ"}},
         {}},
        {"UltraStarFolderNamesItsAudio",
         {{"Nena - 99 Luftballons/song.txt",
           "#TITLE:99 Luftballons\n#ARTIST:Nena\n#MP3:Nena - 99 Luftballons.mp3\n#BPM:300\n: 0 4 0 Hast\nE\n"},
          {"Nena - 99 Luftballons/Nena - 99 Luftballons.mp3", audioBytes()},
          {"Nena - 99 Luftballons/readme.txt", "Ripped by someone.\n"}},
         {{"Nena - 99 Luftballons/song.txt", "ultrastar", "99 Luftballons", "Nena"}},
         {}},
        {"KaraokeMidiAlone",
         {{"Sun Song.kar", readFile(kKarFixture)}},
         {{"Sun Song.kar", "kar", "Sun Song", "Band"}},
         {}},
        {"JsonOfTheLyricsTool",
         {{"Sun.json", json}, {"Sun.mp3", audioBytes()}},
         {{"Sun.json", "json", "Sun", "Band"}},
         {}},
        {"GraphicsWithAudioOfAnyCase",
         {{"Track.cdg", cdgBytes()}, {"track.MP3", audioBytes()}, {"track.wav", audioBytes()}},
         {{"Track.cdg", "cdg", "Track", ""}},
         {}},
        {"ZipHoldingOnePair",
         {{"zip:SC8125-02 - Toto - Africa.zip", "pair"}},
         {{"SC8125-02 - Toto - Africa.zip", "zip", "Africa", "Toto"}},
         {}},
        {"ZipsWithoutOneSong",
         {{"zip:Empty.zip", "none"}, {"zip:Two.zip", "two"}, {"Garbage.zip", "this is no zip at all"}},
         {},
         {{"Empty.zip", "holds no MP3+CDG song"},
          {"Garbage.zip", "The zip Garbage.zip cannot be read"},
          {"Two.zip", "holds 2 MP3+CDG songs"}}},
        {"AudioWithSeveralLyricsIsOneSong",
         {{"Hit.mp3", audioBytes()},
          {"Hit.lrc", "[00:01.00]Line\n"},
          {"Hit.cdg", cdgBytes()},
          {"Hit.sbt", sbtBytes("Hit", "Maker")},
          {"Other.mp3", audioBytes()},
          {"Other.lrc", "[ti:Other]\n[00:01.00]Line\n"},
          {"Other.cdg", cdgBytes()}},
         {{"Hit.sbt", "sbt", "Hit", "Maker"}, {"Other.cdg", "cdg", "Other", ""}},
         {}},
        {"DamagedAndIncompleteFiles",
         {{"Bad.sbt",
           "\xEF\xBB\xBFMP3Ti\xC3\x28tle\x11"
           "2001\x11"
           "Artist\x11W\x11"},
          {"Bad.mp3", audioBytes()},
          {"Empty.sbt", ""},
          {"Empty.mp3", audioBytes()},
          {"Untimed.lrc", "[ti:Nothing timed]\njust words\n"},
          {"Untimed.mp3", audioBytes()},
          {"Lonely.cdg", cdgBytes()},
          {"NoAudio.sbt", sbtBytes("No audio", "Nobody")},
          {"Broken.kar", "MThd but not really"},
          {"notes.txt", "Just a note, no song.\n"},
          {"Instrumental.mp3", audioBytes()}},
         {},
         {{"Bad.sbt", "is damaged: its header is not valid UTF-8"},
          {"Broken.kar", "could not be read"},
          {"Empty.sbt", "is empty"},
          {"Lonely.cdg", "has no audio file of the same name"},
          {"NoAudio.sbt", "names its audio file NoAudio.MP3, which is not beside it"},
          {"Untimed.lrc", "holds no timed lines"}}},
    };
}

// Writes the files of one case below songs. For a zip entry the second string is not the content
// but a word that chooses what goes in.
void makeTree(const TempDir& dir, const TreeCase& tree) {
    for (const auto& [relative, bytes] : tree.files) {
        // rfind from position 0 can match only at the start, so this asks whether the name begins
        // with zip:. Garbage.zip has no such prefix and is written as plain bytes, which is what
        // makes it unreadable.
        if (relative.rfind("zip:", 0) != 0) {
            writeFile(dir.path() / "songs" / relative, bytes);
            continue;
        }
        // Drops the four characters of the prefix, so zip:Two.zip becomes songs/Two.zip.
        const std::string path = (dir.path() / "songs" / relative.substr(4)).string();
        // A case may hold nothing but a zip, and then no other file has made the songs directory
        // yet. Where it exists already, the call does nothing.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The word pair makes one song and two makes two; any other word gives a picture and an
        // audio file without graphics, so a zip that holds no song.
        if (bytes == "pair")
            writeZip(path, {{"Africa.cdg", cdgBytes()}, {"Africa.mp3", audioBytes()}});
        else if (bytes == "two")
            writeZip(path,
                     {{"a.cdg", cdgBytes()}, {"a.mp3", audioBytes()}, {"b.cdg", cdgBytes()}, {"b.mp3", audioBytes()}});
        else
            writeZip(path, {{"cover.jpg", "jpeg"}, {"a.mp3", audioBytes()}});
    }
}

// Gives the songs in the form of the table, with paths cut down to the part below the folder. The
// folder must come without a trailing slash: size() + 1 skips it and one separator, so with
// /t/songs the path /t/songs/Sun.json becomes Sun.json.
std::vector<ExpectedSong> songsIn(Library& library, const std::string& folder) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(library.database().handle(), "SELECT path, format, title, artist FROM songs ORDER BY path", -1,
                       &stmt, nullptr);
    std::vector<ExpectedSong> songs;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        songs.push_back({columnText(stmt, 0).substr(folder.size() + 1), columnText(stmt, 1), columnText(stmt, 2),
                         columnText(stmt, 3)});
    sqlite3_finalize(stmt);
    return songs;
}

class ScanTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(ScanTree, HoldsTheSongsAndProblemsOfTheTree) {
    const TreeCase& tree = GetParam();
    TempDir dir;
    // The tree is complete before the library is opened, and the database lies beside the songs
    // folder, so the scan does not come across it.
    makeTree(dir, tree);
    Result<Library> opened = Library::open(dir.file("library.sqlite3"));
    ASSERT_TRUE(opened.ok()) << opened.error();
    Library& library = opened.value();
    const std::string folder = dir.file("songs");
    ASSERT_TRUE(library.addFolder(folder).ok());
    Result<ScanReport> report = library.scan();
    ASSERT_TRUE(report.ok()) << report.error();

    std::vector<ExpectedSong> expected = tree.songs;
    // Puts the expected songs in the order songsIn asks of the database, so the table can list
    // them as it likes.
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    EXPECT_EQ(songsIn(library, folder), expected);

    Result<std::vector<Problem>> problems = library.problems();
    ASSERT_TRUE(problems.ok()) << problems.error();
    // Fatal, because the loop below uses the positions of the one list to index the other.
    ASSERT_EQ(problems->size(), tree.problems.size());
    for (std::size_t k = 0; k < tree.problems.size(); ++k) {
        // The library gives full paths, so the folder is put in front of the one from the table.
        EXPECT_EQ((*problems)[k].path, folder + "/" + tree.problems[k].path);
        EXPECT_THAT((*problems)[k].reason, HasSubstr(tree.problems[k].reason));
    }
    Result<Stats> stats = library.stats();
    ASSERT_TRUE(stats.ok()) << stats.error();
    // The totals in stats have to agree with the rows counted above.
    EXPECT_EQ(stats->songs, std::int64_t(expected.size()));
    EXPECT_EQ(stats->problems, std::int64_t(tree.problems.size()));
    // One folder was added, so there is one report; this is checked before its first element is
    // used.
    ASSERT_EQ(report->folders.size(), 1u);
    // The library was empty before the scan, so each song counts as added.
    EXPECT_EQ(report->folders[0].songsAdded, std::int64_t(expected.size()));
}

// The last argument names each test after its case. The outer param is GoogleTest's description of
// the parameter, and the param within it is the TreeCase.
INSTANTIATE_TEST_SUITE_P(Trees, ScanTree, ::testing::ValuesIn(treeCases()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace syllabeat::library
