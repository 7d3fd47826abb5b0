// Lyrics files in any script: Windows-1252 when every text fits it, else UTF-8 after a
// byte-order mark; both read back and re-saved byte for byte.
#include <gtest/gtest.h>

#include "lyrics/code_page.h"
#include "lyrics/lyrics_file.h"
#include "test_files.h"
#include "world_songs.h"

namespace syllabeat::lyrics {
namespace {

using testing::fixtureBytes;
using testing::readBytes;
using testing::TempDir;
using testing::WorldSong;

// The table's slots count from 1, so syllable k goes to slot k + 1.
void fill(const WorldSong& song, Sylls& table) {
    for (std::size_t k = 0; k < song.syllables.size(); ++k) {
        table.SetText(static_cast<int>(k + 1), SlotValue::fromText(song.syllables[k]));
        table.SetTime(static_cast<int>(k + 1), SlotValue::fromNumber(WorldSong::timeMs(k)));
    }
}

// The file the writer must give: the mark, then the layout every lyrics file has.
std::string expectedUtf8File(const WorldSong& song) {
    // The three characters of the tag run straight into the song name; from there on, each field
    // ends with the byte 0x11. The literal is split before 2024 because a hex escape takes every
    // hex digit that follows it.
    std::string bytes =
        "\xEF\xBB\xBF"
        "MP3" +
        song.songname +
        "\x11"
        "2024\x11" +
        song.author +
        "\x11"
        "Me\x11";
    for (std::size_t k = 0; k < song.syllables.size(); ++k) {
        // A record is the text, 0x11, the time between two blanks, and 0x11 again: "La" at 800
        // would give "La", 0x11, " 800 ", 0x11.
        bytes += song.syllables[k] + "\x11 " + std::to_string(static_cast<int>(WorldSong::timeMs(k))) + " \x11";
    }
    return bytes;
}

class WorldSongFileTest : public ::testing::TestWithParam<WorldSong> {};

// Goes the whole way for each song: table to file, file to a second table, and that table to bytes
// again. The expected bytes are built without the writer, so an error shared by writer and reader
// still shows.
TEST_P(WorldSongFileTest, IsWrittenAsUtf8AfterTheMarkAndReadBackByteForByte) {
    const WorldSong& song = GetParam();
    const TempDir dir;
    Sylls table;
    fill(song, table);
    const int n = static_cast<int>(song.syllables.size());
    // The tag is left empty here, yet the file must carry MP3, which the header read back
    // confirms.
    const LyricsHeader header{"", song.songname, "2024", song.author, "Me"};
    // The path given is that of the song; the lyrics land beside it as song.sbt.
    const WriteReport report = WriteLyricsFile(dir.file("song.mp3"), false, header, table, n);
    ASSERT_TRUE(report.ok()) << report.failures.front().message;

    const std::string bytes = readBytes(dir.file("song.sbt"));
    EXPECT_EQ(bytes, expectedUtf8File(song));

    Sylls back;
    const Result<ReadOutcome> read = ReadLyricsFile(dir.file("song.sbt"), ReadMode::Player, back);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->encoding, FileEncoding::Utf8);
    EXPECT_EQ(read->header, (LyricsHeader{"MP3", song.songname, "2024", song.author, "Me"}));
    ASSERT_EQ(read->records, n);
    EXPECT_EQ(back.JoinTexts(n), song.text());
    // The encoding found by the reader is handed back to the serializer, so that a re-save keeps
    // the form the file had.
    EXPECT_EQ(serializeLyrics(read->header, back, n, read->encoding), bytes);
}

// The language becomes part of the test's name, so it must be unique among the songs and hold only
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Songs, WorldSongFileTest, ::testing::ValuesIn(testing::worldSongs()),
                         [](const auto& param) { return std::string(param.param.language); });

// Texts are UTF-8 in memory and shrink to one byte a character in the file: è goes from C3 A8 to
// E8, and the euro sign from E2 82 AC to 80. No encoding is passed, so the serializer must choose
// the 8-bit form from the texts alone.
TEST(LyricsEncoding, ASongThatFitsWindows1252IsWrittenAsItsReferenceBytes) {
    // The reference bytes were written by hand: 8-bit, no mark.
    const std::string reference = fixtureBytes("windows_1252_song.sbt");
    Sylls table;
    table.SetText(1, SlotValue::fromText("Cr\xC3\xA8"));
    table.SetTime(1, SlotValue::fromNumber(800));
    // The literal is split before the last e, which is a hex digit and would otherwise be taken
    // into the escape \xA9.
    table.SetText(2, SlotValue::fromText("me br\xC3\xBBl\xC3\xA9"
                                         "e\r\n"));
    table.SetTime(2, SlotValue::fromNumber(950));
    const LyricsHeader header{"MP3", "Caf\xC3\xA9 \xE2\x82\xAC", "2005", "Beyonc\xC3\xA9", "Me"};
    EXPECT_EQ(serializeLyrics(header, table, 2), reference);

    const TempDir dir;
    ASSERT_TRUE(WriteLyricsFile(dir.file("song.mp3"), false, header, table, 2).ok());
    EXPECT_EQ(readBytes(dir.file("song.sbt")), reference);
}

struct RoundTripCase {
    const char* fixture;
    FileEncoding encoding;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.fixture; }

class LyricsEncodingRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// An empty malformedAt is how the parser reports success. Saving with the encoding it found must
// then restore each byte, including controls and bytes that Windows-1252 leaves unassigned.
TEST_P(LyricsEncodingRoundTrip, ReSavedUnchangedGivesTheSameBytes) {
    const std::string bytes = fixtureBytes(GetParam().fixture);
    Sylls table;
    const ReadOutcome read = parseLyrics(bytes, table);
    ASSERT_TRUE(read.malformedAt.empty()) << read.malformedAt;
    EXPECT_EQ(read.encoding, GetParam().encoding);
    EXPECT_EQ(serializeLyrics(read.header, table, read.records, read.encoding), bytes);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LyricsEncodingRoundTrip,
                         ::testing::Values(RoundTripCase{"all_byte_values.sbt",
                                                         FileEncoding::Windows1252},  // unassigned and controls
                                           RoundTripCase{"windows_1252_song.sbt", FileEncoding::Windows1252},
                                           RoundTripCase{"utf8_song.sbt", FileEncoding::Utf8},
                                           // a UTF-8 file stays UTF-8 though its texts would fit Windows-1252
                                           RoundTripCase{"utf8_fits_code_page.sbt", FileEncoding::Utf8},
                                           RoundTripCase{"utf8_lookalike_without_mark.sbt", FileEncoding::Windows1252}),
                         [](const auto& param) { return testing::caseName(param.param.fixture); });

// The bytes C3 A9 are é in UTF-8, but without the mark each is a character of its own: C3 is Ã,
// held in memory as C3 83, and A9 is ©, held as C2 A9.
TEST(LyricsEncoding, AFileWithoutTheMarkIsWindows1252ThoughItsBytesAreValidUtf8) {
    Sylls table;
    const ReadOutcome read = parseLyrics(fixtureBytes("utf8_lookalike_without_mark.sbt"), table);
    EXPECT_EQ(read.encoding, FileEncoding::Windows1252);
    EXPECT_EQ(read.header.Songname, "\xC3\x83\xC2\xA9t\xC3\x83\xC2\xA9");  // "Ã©tÃ©", never "été"
    EXPECT_EQ(AsText(*table.TextAt(1)), "\xC3\x83\xC2\xA9");
}

TEST(LyricsEncoding, AUtf8FileIsReadAfterItsMark) {
    Sylls table;
    const ReadOutcome read = parseLyrics(fixtureBytes("utf8_song.sbt"), table);
    EXPECT_EQ(read.header, (LyricsHeader{"MP3", "Калинка", "2005", "Народная", "Me"}));
    ASSERT_EQ(read.records, 3);
    EXPECT_EQ(table.JoinTexts(3), "Калинка\r\n");
    EXPECT_EQ(*table.TimeAt(3), SlotValue::fromNumber(1100));
}

// The mark is itself three bytes long, so taking the first three bytes of the file would give the
// mark instead of the tag.
TEST(LyricsEncoding, TheTagOfAUtf8FileIsItsFirstThreeCharactersAfterTheMark) {
    const TempDir dir;
    testing::writeBytes(dir.file("song.sbt"), fixtureBytes("utf8_song.sbt"));
    const Result<std::string> tag = PeekTag(dir.file("song.sbt"));
    ASSERT_TRUE(tag.ok()) << tag.error();
    EXPECT_EQ(*tag, "MP3");
}

TEST(LyricsEncoding, AUtf8FileWithAMalformedSequenceIsRefusedNamingItsRecordAndLine) {
    const TempDir dir;
    testing::writeBytes(dir.file("song.sbt"), fixtureBytes("utf8_truncated_sequence.sbt"));
    Sylls table;
    // Text put in before the read shows that a refused file leaves the caller's table as it was.
    table.SetText(1, SlotValue::fromText("kept"));
    const Result<ReadOutcome> read = ReadLyricsFile(dir.file("song.sbt"), ReadMode::Player, table);
    ASSERT_FALSE(read.ok());
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // message begins and leaves its ending open.
    EXPECT_EQ(read.error().rfind(
                  dir.file("song.sbt") + " is damaged: record 4 (line 3 of the lyrics) is not valid UTF-8.", 0),
              0u)
        << read.error();
    EXPECT_EQ(AsText(*table.TextAt(1)), "kept");  // nothing shown as garbage
}

struct MalformedCase {
    const char* name;
    std::string afterMark;
    const char* place;
};

class MalformedUtf8Test : public ::testing::TestWithParam<MalformedCase> {};

// The parser has no error result: damage shows as a place in malformedAt together with zero
// records, even when whole records came before it.
TEST_P(MalformedUtf8Test, NamesWhereTheFileIsDamaged) {
    Sylls table;
    const ReadOutcome read = parseLyrics("\xEF\xBB\xBF" + GetParam().afterMark, table);
    EXPECT_EQ(read.malformedAt, GetParam().place);
    EXPECT_EQ(read.records, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedUtf8Test,
                         ::testing::Values(MalformedCase{"Truncated",
                                                         "MP3a\x11\x11\x11\x11"
                                                         "ab\xE4\xBD\x11 1 \x11",
                                                         "record 1 (line 1 of the lyrics)"},
                                           MalformedCase{"Overlong", "MP3\xC0\xAF\x11", "the tag or the song name"},
                                           MalformedCase{"Surrogate", "MP3\x11\x11\xED\xA0\x80\x11", "the artist"},
                                           MalformedCase{"InATime",
                                                         "MP3\x11\x11\x11\x11"
                                                         "a\r\nb\n\x11 1\xFF \x11",
                                                         "the time of record 1 (line 3 of the lyrics)"},
                                           MalformedCase{"CutAtTheEnd",
                                                         "MP3\x11\x11\x11\x11"
                                                         "a\x11 1 \x11\xF0\x9F\x8E",
                                                         "record 2 (line 1 of the lyrics)"}),
                         [](const auto& param) { return std::string(param.param.name); });

// E9 opens a sequence of three bytes, but the text ends there. The refusal must come before any
// file is made, so the folder stays empty, without even a temporary file.
TEST(LyricsEncoding, TheWriterRefusesMalformedUtf8Text) {
    const TempDir dir;
    Sylls table;
    table.SetText(1, SlotValue::fromText("a\xE9"));  // a byte that is no UTF-8
    const WriteReport report = WriteLyricsFile(dir.file("song.mp3"), false, {}, table, 1);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].step, WriteStep::Refused);
    EXPECT_EQ(report.failures[0].message,
              "Syllable 1 is not valid UTF-8 text, so a lyrics file cannot store it. Nothing was saved.");
    EXPECT_EQ(dir.listing(), "");
}

TEST(LyricsEncoding, AnEightBitFileNeverStartsWithTheMark) {
    // "ï»¿" as the tag fits Windows-1252, but its bytes would read back as the mark.
    Sylls table;
    // The three characters ï, » and ¿ are the bytes EF BB BF in Windows-1252, exactly the mark.
    // Written that way, the file would be taken for UTF-8 and lose its tag.
    const LyricsHeader header{"\xC3\xAF\xC2\xBB\xC2\xBF", "x", "", "", ""};
    const std::string bytes = serializeLyrics(header, table, 0);
    Sylls back;
    const ReadOutcome read = parseLyrics(bytes, back);
    // The tag takes six bytes in UTF-8, so an equal header also shows that the reader measures the
    // tag in characters, not in bytes.
    EXPECT_EQ(read.header, header);
}

}  // namespace
}  // namespace syllabeat::lyrics
