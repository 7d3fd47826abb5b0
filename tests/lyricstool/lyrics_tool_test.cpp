// syllabeat-lyrics: usage, show, check, json and from-json.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lyrics/lyrics_file.h"
#include "lyrics_tool.h"
#include "test_files.h"
#include "tool_run.h"

namespace syllabeat::lyricstool {
namespace {

using lyrics::testing::fixtureBytes;
using lyrics::testing::fixturePath;
using lyrics::testing::readBytes;
using lyrics::testing::TempDir;
using lyrics::testing::writeBytes;
using testing::runTool;
using testing::ToolRun;

struct UsageCase {
    std::vector<std::string> args;
    const char* complaint;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.complaint; }

class ToolUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ToolUsageTest, ExitsTwoWithAUsageLine) {
    const ToolRun run = runTool(GetParam().args);
    EXPECT_EQ(run.code, kExitUnreadable);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: syllabeat-lyrics"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(GetParam().complaint), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolUsageTest,
                         ::testing::Values(UsageCase{{}, "usage"},
                                           UsageCase{{"play", "x.sbt"}, "unknown command \"play\""},
                                           UsageCase{{"show"}, "show takes exactly one file name"},
                                           UsageCase{{"json", "a", "b"}, "json takes exactly one file name"}));

TEST(ToolTest, HelpNamesEveryCommand) {
    const ToolRun run = runTool({"--help"});
    EXPECT_EQ(run.code, kExitOk);
    for (const char* command : {"show FILE", "check FILE", "json FILE", "from-json IN.json", "Exit status"}) {
        EXPECT_NE(run.out.find(command), std::string::npos) << command;
    }
}

class ToolUnreadableTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ToolUnreadableTest, MissingFileExitsTwoWithItsName) {
    const TempDir dir;
    const ToolRun run = runTool({GetParam(), dir.file("missing.sbt")});
    EXPECT_EQ(run.code, kExitUnreadable);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("missing.sbt"), std::string::npos) << run.err;
    EXPECT_EQ(dir.listing(), "");  // reading never creates the file
}

INSTANTIATE_TEST_SUITE_P(Commands, ToolUnreadableTest, ::testing::Values("show", "check", "json", "from-json"));

TEST(ToolTest, ShowPrintsTheHeaderAndANumberedTable) {
    const std::string file = fixturePath("example_song.sbt");
    const ToolRun run = runTool({"show", file});
    EXPECT_EQ(run.code, kExitOk);
    EXPECT_EQ(run.out, "File:                 " + file +
                           "\n"
                           "Encoding:             Windows-1252\n"
                           "Tag:                  MP3\n"
                           "Song:                 Sun\n"
                           "Copyright / Year:     2005\n"
                           "Artist:               Band\n"
                           "Edited / entered by:  Me\n"
                           "Syllables:            2\n"
                           "\n"
                           "     k    time ms  text\n"
                           "     1        800  Hel\n"
                           "     2        950  lo\\r\\n\n");
}

TEST(ToolTest, ShowMarksTimesThatAreNoNumberAndMissingTimes) {
    const ToolRun unparsable = runTool({"show", fixturePath("unparsable_time.sbt")});
    EXPECT_NE(unparsable.out.find("\" 8o0 \"  Hel\n"), std::string::npos) << unparsable.out;
    const ToolRun empty = runTool({"show", fixturePath("empty_time_field.sbt")});
    EXPECT_NE(empty.out.find("     1          -  Hel\n"), std::string::npos) << empty.out;
    const ToolRun cut = runTool({"show", fixturePath("ends_inside_songname.sbt")});
    EXPECT_NE(cut.out.find("ends before the separator of the song name"), std::string::npos) << cut.out;
}

struct CheckCase {
    const char* fixture;
    int code;
    std::vector<const char*> findings;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.fixture; }

class ToolCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ToolCheckTest, ListsTheProblems) {
    const ToolRun run = runTool({"check", fixturePath(GetParam().fixture)});
    EXPECT_EQ(run.code, GetParam().code) << run.out;
    for (const char* finding : GetParam().findings) {
        EXPECT_NE(run.out.find(finding), std::string::npos) << finding << "\n" << run.out;
    }
    const std::size_t lines = static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n'));
    // The encoding first, then the findings and a closing line.
    EXPECT_EQ(run.out.rfind(fixturePath(GetParam().fixture) + ": Encoding: Windows-1252\n", 0), 0u) << run.out;
    EXPECT_EQ(lines, GetParam().findings.size() + 2) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ToolCheckTest,
    ::testing::Values(CheckCase{"example_song.sbt", kExitOk, {}}, CheckCase{"line_breaks.sbt", kExitOk, {}},
                      CheckCase{"header_only.sbt", kExitOk, {}},
                      CheckCase{"empty_time_field.sbt", kExitFindings, {"syllable 1 (\"Hel\"): no time"}},
                      CheckCase{"time_backwards.sbt",
                                kExitFindings,
                                {"syllable 2 (\"lo\"): the time 800 ms goes back before syllable 1 (950 ms)"}},
                      CheckCase{"unparsable_time.sbt",
                                kExitFindings,
                                {"syllable 1 (\"Hel\"): the time \" 8o0 \" is not a number",
                                 "syllable 2 (\"lo\"): the time \"abc\" is not a number",
                                 "syllable 3 (\"!\"): the time \" 1e999 \" is not a number"}},
                      CheckCase{"ends_inside_songname.sbt", kExitFindings, {"separator of the song name"}},
                      CheckCase{"empty_file.sbt", kExitFindings, {"separator of the song name"}},
                      CheckCase{"ends_inside_cyear.sbt", kExitFindings, {"before the separator of CYear"}},
                      CheckCase{"record_cut_in_text.sbt",
                                kExitFindings,
                                {"record 2 is cut off: the file ends inside its text", "syllable 2 (\"l\"): no time"}},
                      CheckCase{"record_cut_in_time.sbt",
                                kExitFindings,
                                {"record 2 is cut off: the file ends before the separator of its time",
                                 "syllable 2 (\"lo\"): the time 9 ms goes back before syllable 1 (800 ms)"}}),
    [](const auto& param) { return lyrics::testing::caseName(param.param.fixture); });

TEST(ToolTest, CheckReportsMoreThan10000Records) {
    const TempDir dir;
    std::string bytes = "MP3\x11\x11\x11\x11";
    for (int k = 1; k <= lyrics::kMaxRecords + 2; ++k) {
        bytes += "s\x11 " + std::to_string(k) + " \x11";
    }
    writeBytes(dir.file("more_than_10000_records.sbt"), bytes);
    const ToolRun run = runTool({"check", dir.file("more_than_10000_records.sbt")});
    EXPECT_EQ(run.code, kExitFindings);
    EXPECT_NE(run.out.find("the file holds 10002 records; only the first 10000 are read"), std::string::npos)
        << run.out;
}

TEST(ToolTest, JsonHasExactlyTheDocumentedShape) {
    const std::string file = fixturePath("example_song.sbt");
    const ToolRun run = runTool({"json", file});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    const nlohmann::json expected = {
        {"tag", "MP3"},
        {"songname", "Sun"},
        {"cyear", "2005"},
        {"author", "Band"},
        {"writer", "Me"},
        {"endedBeforeSongname", false},
        {"audio", lyrics::AudioFileFromTag(file, "MP3")},
        {"records", {{{"text", "Hel"}, {"time", 800}}, {{"text", "lo\r\n"}, {"time", 950}}}},
    };
    EXPECT_EQ(nlohmann::json::parse(run.out), expected);
    EXPECT_NE(run.out.find("\"time\":800}"), std::string::npos) << run.out;  // whole ms are integers
}

TEST(ToolTest, JsonTimeIsNumberStringOrNullAndTextsAreUtf8) {
    const nlohmann::json empty = nlohmann::json::parse(runTool({"json", fixturePath("empty_time_field.sbt")}).out);
    EXPECT_TRUE(empty["records"][0]["time"].is_null());
    const nlohmann::json text = nlohmann::json::parse(runTool({"json", fixturePath("unparsable_time.sbt")}).out);
    EXPECT_EQ(text["records"][0]["time"], " 8o0 ");
    const nlohmann::json fraction = nlohmann::json::parse(runTool({"json", fixturePath("fraction_time.sbt")}).out);
    EXPECT_EQ(fraction["records"][0]["time"], 800.5);
    const nlohmann::json bytes = nlohmann::json::parse(runTool({"json", fixturePath("all_byte_values.sbt")}).out);
    EXPECT_EQ(bytes["author"], "\xC3\xA9t\xC3\xA9");                               // été
    EXPECT_EQ(bytes["songname"].get<std::string>().substr(0, 3), "\xE2\x82\xAC");  // € from 0x80
    const nlohmann::json cut = nlohmann::json::parse(runTool({"json", fixturePath("ends_inside_songname.sbt")}).out);
    EXPECT_EQ(cut["endedBeforeSongname"], true);
    const nlohmann::json neutral = nlohmann::json::parse(runTool({"json", fixturePath("neutral_tag.sbt")}).out);
    EXPECT_EQ(neutral["audio"], lyrics::AudioFileFromTag(fixturePath("neutral_tag.sbt"), "SBT"));
}

class FromJsonTest : public ::testing::Test {
protected:
    ToolRun fromJson(const nlohmann::json& document) {
        writeBytes(dir.file("in.json"), document.dump());
        return runTool({"from-json", dir.file("in.json")});
    }
    TempDir dir;
};

TEST_F(FromJsonTest, WritesTheLyricsFileAndPrintsItsName) {
    const ToolRun run =
        fromJson({{"audio", dir.file("demo.mp3")},
                  {"neutral", false},
                  {"songname", "Sun"},
                  {"cyear", "2005"},
                  {"author", "Band"},
                  {"writer", "Me"},
                  {"records", {{{"text", "Hel"}, {"time", 800}}, {{"text", "lo\r\n"}, {"time", 950}}}}});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(run.out, dir.file("demo.sbt") + "\n");
    EXPECT_EQ(readBytes(dir.file("demo.sbt")), fixtureBytes("example_song.sbt"));
}

TEST_F(FromJsonTest, NeutralDefaultsFromTheTagKey) {
    ASSERT_EQ(fromJson({{"audio", dir.file("a.wav")}, {"tag", "SBT"}}).code, kExitOk);
    EXPECT_EQ(readBytes(dir.file("a.sbt")), "SBT\x11\x11\x11\x11");
    ASSERT_EQ(fromJson({{"audio", dir.file("b.wav")}, {"tag", "MP3"}}).code, kExitOk);
    EXPECT_EQ(readBytes(dir.file("b.sbt")), "WAV\x11\x11\x11\x11");
    ASSERT_EQ(fromJson({{"audio", dir.file("c.wav")}}).code, kExitOk);
    EXPECT_EQ(readBytes(dir.file("c.sbt")), "WAV\x11\x11\x11\x11");
    ASSERT_EQ(fromJson({{"audio", dir.file("d.wav")}, {"tag", "SBT"}, {"neutral", false}}).code, kExitOk);
    EXPECT_EQ(readBytes(dir.file("d.sbt")), "WAV\x11\x11\x11\x11");
}

TEST_F(FromJsonTest, TimesMayBeNumberStringOrNull) {
    const ToolRun run = fromJson({{"audio", dir.file("t.mp3")},
                                  {"records",
                                   {{{"text", "a"}, {"time", 800.5}},
                                    {{"text", "b"}, {"time", "1500"}},
                                    {{"text", "c"}, {"time", nullptr}},
                                    {{"text", "d"}}}}});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(readBytes(dir.file("t.sbt")),
              "MP3\x11\x11\x11\x11"
              "a\x11 800.5 \x11"
              "b\x11"
              "1500\x11"
              "c\x11\x11"
              "d\x11\x11");
}

struct RefusedCase {
    const char* name;
    nlohmann::json records;
    const char* header;  // a header key to fill with text, or ""
    std::vector<const char*> named;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class FromJsonRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(FromJsonRefusalTest, NamesTheCharacterAndWritesNothing) {
    const TempDir dir;
    nlohmann::json document = {{"audio", dir.file("demo.mp3")}, {"records", GetParam().records}};
    if (*GetParam().header != '\0') {
        document[GetParam().header] = "Sun \x11";
    }
    writeBytes(dir.file("in.json"), document.dump());
    const ToolRun run = runTool({"from-json", dir.file("in.json")});
    EXPECT_EQ(run.code, kExitFindings);
    for (const char* part : GetParam().named) {
        EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
    }
    EXPECT_EQ(dir.listing(), "in.json");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FromJsonRefusalTest,
    ::testing::Values(RefusedCase{"HeaderSeparator", nlohmann::json::array(), "author", {"artist", "U+0011"}},
                      RefusedCase{"Separator",
                                  {{{"text",
                                     "a\x11"
                                     "b"},
                                    {"time", 1}}},
                                  "",
                                  {"Syllable 1", "U+0011"}},
                      RefusedCase{"MoreThan10000Records",
                                  nlohmann::json(std::vector<nlohmann::json>(10001, {{"text", "a"}})),
                                  "",
                                  {"10001 records", "at most 10000"}}),
    [](const auto& param) { return std::string(param.param.name); });

struct BadJsonCase {
    const char* name;
    const char* text;
    const char* complaint;
};

void PrintTo(const BadJsonCase& c, std::ostream* os) { *os << c.name; }

class FromJsonBadInputTest : public ::testing::TestWithParam<BadJsonCase> {};

TEST_P(FromJsonBadInputTest, ExitsTwoAndSaysWhy) {
    const TempDir dir;
    writeBytes(dir.file("in.json"), GetParam().text);
    const ToolRun run = runTool({"from-json", dir.file("in.json")});
    EXPECT_EQ(run.code, kExitUnreadable);
    EXPECT_NE(run.err.find(GetParam().complaint), std::string::npos) << run.err;
    EXPECT_EQ(dir.listing(), "in.json");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FromJsonBadInputTest,
    ::testing::Values(
        BadJsonCase{"NotJson", "{\"audio\": ", "is not valid JSON"},
        BadJsonCase{"NotAnObject", "[1, 2]", "must be an object"},
        BadJsonCase{"NoAudio", "{\"songname\": \"x\"}", "\"audio\""},
        BadJsonCase{"RecordsNotArray", "{\"audio\": \"x.mp3\", \"records\": 3}", "\"records\" must be an array"},
        BadJsonCase{"RecordNotObject", "{\"audio\": \"x.mp3\", \"records\": [1]}", "record 1 must be an object"},
        BadJsonCase{"TimeIsBool", "{\"audio\": \"x.mp3\", \"records\": [{\"text\": \"a\", \"time\": true}]}",
                    "record 1 time must be a number, a string or null"},
        BadJsonCase{"NeutralNotBool", "{\"audio\": \"x.mp3\", \"neutral\": 1}", "\"neutral\" must be true or false"},
        BadJsonCase{"TextNotString", "{\"audio\": \"x.mp3\", \"records\": [{\"text\": 5}]}",
                    "\"text\" must be a string"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FromJsonTest, FailedSaveExitsOneAndKeepsTheOldFile) {
    const ToolRun run =
        fromJson({{"audio", dir.file("missing/demo.mp3")}, {"records", {{{"text", "a"}, {"time", 1}}}}});
    EXPECT_EQ(run.code, kExitFindings);
    EXPECT_NE(run.err.find("missing"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(dir.listing(), "in.json");  // no folder made for it, no file left
}

// The installed program itself: exit codes and streams through main().
TEST(ToolBinaryTest, RunsFromTheCommandLine) {
    const TempDir dir;
    const auto status = [&](const std::string& args) { return testing::runToolBinary(args, dir); };
    EXPECT_EQ(status("--help"), 0);
    EXPECT_NE(readBytes(dir.file("out")).find("from-json"), std::string::npos);
    EXPECT_EQ(status("check '" + fixturePath("time_backwards.sbt") + "'"), 1);
    EXPECT_EQ(status("show '" + dir.file("missing.sbt") + "'"), 2);
    EXPECT_NE(readBytes(dir.file("err")).find("missing.sbt"), std::string::npos);
    EXPECT_EQ(status(""), 2);
    EXPECT_NE(readBytes(dir.file("err")).find("usage:"), std::string::npos);
}

}  // namespace
}  // namespace syllabeat::lyricstool

namespace syllabeat::lyricstool {
namespace {

TEST(ToolEncodingTest, ShowAndCheckNameTheEncodingOfAUtf8File) {
    const std::string file = fixturePath("utf8_song.sbt");
    const ToolRun show = runTool({"show", file});
    EXPECT_EQ(show.code, kExitOk) << show.err;
    EXPECT_NE(show.out.find("\nEncoding:             UTF-8\n"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("Song:                 Калинка\n"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("     3       1100  ка\\r\\n\n"), std::string::npos) << show.out;
    const ToolRun check = runTool({"check", file});
    EXPECT_EQ(check.code, kExitOk) << check.err;
    EXPECT_EQ(check.out, file + ": Encoding: UTF-8\n" + file + ": no problems found\n");
}

TEST(ToolEncodingTest, AMalformedUtf8FileIsRefusedWithItsRecordAndLine) {
    const std::string file = fixturePath("utf8_truncated_sequence.sbt");
    for (const char* command : {"show", "check", "json"}) {
        SCOPED_TRACE(command);
        const ToolRun run = runTool({command, file});
        EXPECT_EQ(run.code, kExitUnreadable);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(file + " is damaged: record 4 (line 3 of the lyrics) is not valid UTF-8."),
                  std::string::npos)
            << run.err;
    }
}

TEST(ToolEncodingTest, FromJsonWritesASongInAnyScriptAsUtf8) {
    const TempDir dir;
    const nlohmann::json document = {
        {"audio", dir.file("song.mp3")},
        {"songname", "月亮代表我的心"},
        {"records", {{{"text", "月"}, {"time", 1000}}, {{"text", "亮\r\n"}, {"time", 1400}}}}};
    writeBytes(dir.file("in.json"), document.dump());
    const ToolRun run = runTool({"from-json", dir.file("in.json")});
    EXPECT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(readBytes(dir.file("song.sbt")),
              "\xEF\xBB\xBF"
              "MP3月亮代表我的心\x11\x11\x11\x11月\x11 1000 \x11亮\r\n\x11 1400 \x11");
}

}  // namespace
}  // namespace syllabeat::lyricstool
