// The reader's field rules, case by case over the fixtures.
#include <gtest/gtest.h>

#include <vector>

#include "lyrics/code_page.h"
#include "lyrics/lyrics_file.h"
#include "test_files.h"

namespace syllabeat::lyrics {
namespace {

using Kind = CutOffField::Kind;

struct Record {
    SlotValue text;
    SlotValue time;
};

SlotValue textCell(const char* text) { return SlotValue::fromText(text); }
SlotValue numberCell(double number) { return SlotValue::fromNumber(number); }
const SlotValue kEmpty;

const LyricsHeader kSun{"MP3", "Sun", "2005", "Band", "Me"};

struct ParseCase {
    const char* fixture;
    LyricsHeader header;
    bool endedBeforeSongname;
    std::vector<Record> records;
    CutOffField cutOff;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.fixture; }

class ParseLyricsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLyricsTest, ReadsHeaderAndRecords) {
    const ParseCase& c = GetParam();
    Sylls table;
    const ReadOutcome outcome = parseLyrics(testing::fixtureBytes(c.fixture), table);
    EXPECT_EQ(outcome.header, c.header);
    EXPECT_EQ(outcome.endedBeforeSongname, c.endedBeforeSongname);
    EXPECT_EQ(outcome.cutOff, c.cutOff);
    ASSERT_EQ(outcome.records, static_cast<int>(c.records.size()));
    EXPECT_EQ(outcome.recordsInFile, outcome.records);
    for (int k = 1; k <= outcome.records; ++k) {
        EXPECT_EQ(*table.TextAt(k), c.records[k - 1].text) << "record " << k;
        EXPECT_EQ(*table.TimeAt(k), c.records[k - 1].time) << "record " << k;
    }
    EXPECT_TRUE(table.TextAt(0)->isEmpty());  // the reader never writes slot 0
    EXPECT_TRUE(table.TextAt(outcome.records + 1)->isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ParseLyricsTest,
    ::testing::Values(
        ParseCase{"example_song.sbt",
                  kSun,
                  false,
                  {{textCell("Hel"), numberCell(800)}, {textCell("lo\r\n"), numberCell(950)}},
                  {}},
        ParseCase{"empty_header_fields.sbt", {"MP3", "", "", "", ""}, false, {}, {}},
        ParseCase{"header_only.sbt", kSun, false, {}, {}},
        ParseCase{"empty_file.sbt", {}, true, {}, {Kind::Songname, 0}},
        // the end cuts field 1 off, so its last character goes, even from the tag
        ParseCase{"ends_inside_tag.sbt", {"MP", "", "", "", ""}, true, {}, {Kind::Songname, 0}},
        ParseCase{"ends_inside_songname.sbt", {"MP3", "Su", "", "", ""}, true, {}, {Kind::Songname, 0}},
        ParseCase{"ends_after_songname.sbt", {"MP3", "Sun", "", "", ""}, false, {}, {Kind::CYear, 0}},
        ParseCase{"ends_inside_cyear.sbt", {"MP3", "Sun", "200", "", ""}, false, {}, {Kind::CYear, 0}},
        ParseCase{"record_cut_in_text.sbt",
                  kSun,
                  false,
                  {{textCell("Hel"), numberCell(800)}, {textCell("l"), kEmpty}},
                  {Kind::RecordText, 2}},
        ParseCase{"record_cut_in_time.sbt",
                  kSun,
                  false,
                  {{textCell("Hel"), numberCell(800)}, {textCell("lo"), numberCell(9)}},
                  {Kind::RecordTime, 2}},
        ParseCase{"record_without_last_separator.sbt",
                  kSun,
                  false,
                  {{textCell("Hel"), numberCell(800)}},
                  {Kind::RecordTime, 1}},
        ParseCase{"time_without_spaces.sbt", kSun, false, {{textCell("Hel"), numberCell(1500)}}, {}},
        ParseCase{
            "empty_time_field.sbt", kSun, false, {{textCell("Hel"), kEmpty}, {textCell("lo"), numberCell(950)}}, {}},
        ParseCase{"zero_time.sbt", kSun, false, {{textCell("Hel"), numberCell(0)}}, {}},
        ParseCase{"negative_time.sbt",
                  kSun,
                  false,
                  {{textCell("Hel"), numberCell(-800)}, {textCell("lo"), numberCell(950)}},
                  {}},
        ParseCase{"fraction_time.sbt", kSun, false, {{textCell("Hel"), numberCell(800.5)}}, {}},
        ParseCase{"leading_zeros_time.sbt", kSun, false, {{textCell("Hel"), numberCell(800)}}, {}},
        ParseCase{"exponent_time.sbt", kSun, false, {{textCell("Hel"), numberCell(800)}}, {}},
        ParseCase{"unparsable_time.sbt",
                  kSun,
                  false,
                  {{textCell("Hel"), textCell(" 8o0 ")},
                   {textCell("lo"), textCell("abc")},
                   {textCell("!"), textCell(" 1e999 ")}},
                  {}},
        ParseCase{
            "neutral_tag.sbt", {"SBT", "Sun", "2005", "Band", "Me"}, false, {{textCell("Hel"), numberCell(800)}}, {}},
        ParseCase{
            "lowercase_tag.sbt", {"mp3", "Sun", "2005", "Band", "Me"}, false, {{textCell("Hel"), numberCell(800)}}, {}},
        ParseCase{"dot_tag.sbt", {".AU", "Sun", "2005", "Band", "Me"}, false, {{textCell("Hel"), numberCell(800)}}, {}},
        ParseCase{"separators_only.sbt", {}, false, {{textCell(""), kEmpty}}, {}}),
    [](const auto& param) { return testing::caseName(param.param.fixture); });

TEST(ParseLyricsTest, ExampleSongGivesHelloAndTheStarts) {
    Sylls table;
    const ReadOutcome outcome = parseLyrics(testing::fixtureBytes("example_song.sbt"), table);
    ASSERT_EQ(outcome.records, 2);
    EXPECT_EQ(table.JoinTexts(outcome.records), "Hello\r\n");
    EXPECT_EQ(table.SyllableStart(1), 0);
    EXPECT_EQ(table.SyllableStart(2), 3);
}

TEST(ParseLyricsTest, AllByteValuesButTheSeparatorSurviveInTexts) {
    Sylls table;
    const ReadOutcome outcome = parseLyrics(testing::fixtureBytes("all_byte_values.sbt"), table);
    std::string expected;
    for (int b = 0; b < 256; ++b) {
        if (b != 0x11) {
            expected.push_back(static_cast<char>(b));
        }
    }
    // Texts are UTF-8 in the core: each byte as the code page's character.
    EXPECT_EQ(outcome.header.Author, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(table.JoinTexts(outcome.records), toUtf8(expected));
    EXPECT_EQ(outcome.encoding, FileEncoding::Windows1252);
}

TEST(ParseLyricsTest, SlotsAboveNKeepEarlierContents) {
    Sylls table;
    table.SetText(5, textCell("left over"));
    const ReadOutcome outcome = parseLyrics(testing::fixtureBytes("example_song.sbt"), table);
    EXPECT_EQ(outcome.records, 2);
    EXPECT_EQ(*table.TextAt(5), textCell("left over"));
}

// 10000 records are stored; the rest are read and dropped.
class MoreThan10000RecordsTest : public ::testing::TestWithParam<long> {};

TEST_P(MoreThan10000RecordsTest, StoresTheFirst10000) {
    const long inFile = GetParam();
    std::string bytes = "MP3Sun\x11\x11\x11\x11";
    for (long k = 1; k <= inFile; ++k) {
        bytes += "s" + std::to_string(k) + "\x11 " + std::to_string(k * 10) + " \x11";
    }
    Sylls table;
    const ReadOutcome outcome = parseLyrics(bytes, table);
    EXPECT_EQ(outcome.recordsInFile, inFile);
    EXPECT_EQ(outcome.records, std::min<long>(inFile, kMaxRecords));
    EXPECT_EQ(*table.TextAt(1), textCell("s1"));
    EXPECT_EQ(*table.TimeAt(9999), numberCell(99990));
    EXPECT_EQ(*table.TextAt(kMaxRecords), textCell("s10000"));
    EXPECT_EQ(*table.TimeAt(kMaxRecords), numberCell(100000));
    EXPECT_EQ(outcome.cutOff, CutOffField{});
}

INSTANTIATE_TEST_SUITE_P(Counts, MoreThan10000RecordsTest, ::testing::Values(10000L, 10001L, 25000L));

}  // namespace
}  // namespace syllabeat::lyrics
