// Names built from names, the tag, and opening files in the two modes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "lyrics/lyrics_file.h"
#include "test_files.h"

namespace syllabeat::lyrics {
namespace {

using testing::fixtureBytes;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Both names are UTF-8, so the bytes removed can be more than three.
struct NameCase {
    const char* from;
    const char* to;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.from; }

class LyricsFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(LyricsFileNameTest, ReplacesTheLastThreeCharacters) {
    EXPECT_EQ(LyricsFileName(GetParam().from), GetParam().to);
}

// Three characters are replaced, not three bytes and not the extension: the "w\xC3\xA4v" ending is
// four bytes long, and the three characters after "x." are nine. A name with fewer than three
// characters is replaced whole, so "ab" becomes "sbt".
INSTANTIATE_TEST_SUITE_P(Cases, LyricsFileNameTest,
                         ::testing::Values(NameCase{"C:\\Songs\\demo.mp3", "C:\\Songs\\demo.sbt"},
                                           NameCase{"C:\\Songs\\demo.SBT", "C:\\Songs\\demo.sbt"},
                                           NameCase{"C:\\Songs\\demo.au", "C:\\Songs\\demosbt"},  // the dot goes too
                                           NameCase{"/songs/Caf\xC3\xA9.w\xC3\xA4v", "/songs/Caf\xC3\xA9.sbt"},
                                           NameCase{"x.\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "x.sbt"},
                                           NameCase{"ab", "sbt"}));

struct AudioCase {
    const char* lyrics;
    const char* tag;  // 8-bit
    const char* audio;
};

void PrintTo(const AudioCase& c, std::ostream* os) { *os << c.lyrics << " + " << c.tag; }

class AudioFileFromTagTest : public ::testing::TestWithParam<AudioCase> {};

TEST_P(AudioFileFromTagTest, AppendsTheTag) {
    EXPECT_EQ(AudioFileFromTag(GetParam().lyrics, GetParam().tag), GetParam().audio);
}

// The last three characters of the lyrics name are dropped and the tag takes their place, so
// "demosbt" with ".AU" gives back the dot that the lyrics name had lost. The neutral "SBT" stands
// for MP3; "sbt" in lower case is an ordinary tag. A tag of two characters is appended as it is,
// without padding.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioFileFromTagTest,
    ::testing::Values(AudioCase{"C:\\Songs\\demo.sbt", "SBT", "C:\\Songs\\demo.MP3"},
                      AudioCase{"demo.sbt", "MP3", "demo.MP3"}, AudioCase{"demo.sbt", "WAV", "demo.WAV"},
                      AudioCase{"demo.sbt", "sbt", "demo.sbt"},  // the neutral tag is compared exactly
                      AudioCase{"demosbt", ".AU", "demo.AU"},
                      AudioCase{"demo.sbt", "\xC3\x89T\xC3\x89", "demo.\xC3\x89T\xC3\x89"},  // a tag beyond ASCII
                      AudioCase{"demo.sbt", "MP", "demo.MP"}));

// GoogleTest builds a new fixture object for each test, so every test begins with a folder of its
// own and dir.listing() shows only what that test caused.
class LyricsFilesTest : public ::testing::Test {
protected:
    TempDir dir;
};

// A file shorter than three characters is no error: its tag is whatever is there. Unlike
// parseLyrics, which drops the last character of a field cut off by the end, PeekTag returns "MP"
// whole.
TEST_F(LyricsFilesTest, PeekTagGivesTheFirstThreeCharacters) {
    writeBytes(dir.file("Demo.SBT"), fixtureBytes("example_song.sbt"));
    writeBytes(dir.file("short.sbt"), "MP");
    writeBytes(dir.file("empty.sbt"), "");
    EXPECT_EQ(PeekTag(dir.file("demo.sbt")).value(), "MP3");  // found without regard to case
    EXPECT_EQ(PeekTag(dir.file("short.sbt")).value(), "MP");
    EXPECT_EQ(PeekTag(dir.file("empty.sbt")).value(), "");
    const Result<std::string> missing = PeekTag(dir.file("missing.sbt"));
    ASSERT_FALSE(missing.ok());
    // The error must name the file, so that the message is useful by itself.
    EXPECT_NE(missing.error().find("missing.sbt"), std::string::npos) << missing.error();
}

TEST_F(LyricsFilesTest, PlayerModeReadsTheCaseVariant) {
    writeBytes(dir.file("Demo.SBT"), fixtureBytes("example_song.sbt"));
    Sylls table;
    const Result<ReadOutcome> read = ReadLyricsFile(dir.file("demo.sbt"), ReadMode::Player, table);
    ASSERT_TRUE(read.ok()) << read.error();
    // The outcome carries the name as found on disk, not the one asked for, so a caller can go on
    // with the real file.
    EXPECT_EQ(read->fileName, dir.file("Demo.SBT"));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(read->header, (LyricsHeader{"MP3", "Sun", "2005", "Band", "Me"}));
    EXPECT_EQ(read->records, 2);
    EXPECT_EQ(*table.TimeAt(2), SlotValue::fromNumber(950));
}

// A failed read leaves the table as it was, so the lyrics already loaded survive it.
TEST_F(LyricsFilesTest, PlayerModeFailsOnAMissingFileAndCreatesNothing) {
    Sylls table;
    table.SetText(1, SlotValue::fromText("kept"));
    const Result<ReadOutcome> read = ReadLyricsFile(dir.file("missing.sbt"), ReadMode::Player, table);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("missing.sbt"), std::string::npos) << read.error();
    // An empty listing proves that opening did not create the file on the way to failing.
    EXPECT_EQ(dir.listing(), "");
    EXPECT_EQ(*table.TextAt(1), SlotValue::fromText("kept"));
}

// Creating the file counts as a successful read of an empty one: no error, no records, an empty
// header and endedBeforeSongname set. A caller tells a new file by these values, not by a failure.
TEST_F(LyricsFilesTest, EditorModeCreatesAMissingFileThatStaysOnDisk) {
    Sylls table;
    const Result<ReadOutcome> read = ReadLyricsFile(dir.file("new.sbt"), ReadMode::Editor, table);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->records, 0);
    EXPECT_TRUE(read->endedBeforeSongname);
    EXPECT_EQ(read->header, LyricsHeader{});
    EXPECT_EQ(dir.listing(), "new.sbt");
    EXPECT_EQ(readBytes(dir.file("new.sbt")), "");
}

// The search for a name differing only in case has to come before the creation. Otherwise an empty
// song.sbt would appear beside Song.SBT and the user would see no lyrics.
TEST_F(LyricsFilesTest, EditorModeOpensTheCaseVariantInsteadOfCreating) {
    writeBytes(dir.file("Song.SBT"), fixtureBytes("example_song.sbt"));
    Sylls table;
    const Result<ReadOutcome> read = ReadLyricsFile(dir.file("song.sbt"), ReadMode::Editor, table);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->records, 2);
    EXPECT_EQ(dir.listing(), "Song.SBT");
    EXPECT_EQ(readBytes(dir.file("Song.SBT")), fixtureBytes("example_song.sbt"));  // reading changes nothing
}

// Opening a pipe for reading normally waits until somebody opens it for writing. Nobody does here,
// so a plain blocking open would hang the test instead of failing it.
TEST_F(LyricsFilesTest, FoldersAndPipesAreRefusedWithoutBlocking) {
    ASSERT_EQ(::mkdir(dir.file("folder.sbt").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(dir.file("pipe.sbt").c_str(), 0644), 0);
    for (const char* name : {"folder.sbt", "pipe.sbt"}) {
        for (const ReadMode mode : {ReadMode::Player, ReadMode::Editor}) {
            Sylls table;
            EXPECT_FALSE(ReadLyricsFile(dir.file(name), mode, table).ok()) << name;
        }
        EXPECT_FALSE(PeekTag(dir.file(name)).ok()) << name;
    }
}

}  // namespace
}  // namespace syllabeat::lyrics
