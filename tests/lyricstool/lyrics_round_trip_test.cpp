// json then from-json gives exactly what reading and saving a file gives, for every fixture;
// for a file already in the writer's form that is the file itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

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

// Fixtures that are not in the writer's form, and why: saving them writes other bytes.
const std::set<std::string> kNonCanonical = {
    "empty_file.sbt",                     // no tag: the tag and name come from the file name
    "ends_inside_tag.sbt",                // two-character tag, no separators
    "ends_inside_songname.sbt",           // cut off: the separators are added
    "ends_after_songname.sbt",            // cut off
    "ends_inside_cyear.sbt",              // cut off
    "record_cut_in_text.sbt",             // cut off
    "record_cut_in_time.sbt",             // cut off
    "record_without_last_separator.sbt",  // cut off
    "time_without_spaces.sbt",            // 1500 comes back as " 1500 "
    "leading_zeros_time.sbt",             // " 0800 " comes back as " 800 "
    "exponent_time.sbt",                  // " 8e2 " comes back as " 800 "
    "lowercase_tag.sbt",                  // the writer's tags are upper case
    "separators_only.sbt",                // no tag
    // The JSON holds no encoding, and a plain save chooses: texts that fit come back 8-bit.
    "utf8_fits_code_page.sbt",
};

// Fixtures no reader takes: a UTF-8 file that is not valid UTF-8 (lyrics_encoding_test.cpp).
const std::set<std::string> kUnreadable = {"utf8_truncated_sequence.sbt"};

std::vector<std::string> allFixtures() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fixturePath(""))) {
        const std::string name = entry.path().filename().string();
        if (kUnreadable.count(name) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Saved {
    std::string name;  // relative to its folder
    std::string bytes;
};

Saved throughTheTool(const TempDir& dir, const std::string& fixture) {
    const std::string copy = dir.file(fixture);
    writeBytes(copy, fixtureBytes(fixture));
    const testing::ToolRun json = testing::runTool({"json", copy});
    EXPECT_EQ(json.code, kExitOk) << json.err;
    writeBytes(dir.file("in.json"), json.out);
    const testing::ToolRun saved = testing::runTool({"from-json", dir.file("in.json")});
    EXPECT_EQ(saved.code, kExitOk) << saved.err;
    const std::string written = saved.out.substr(0, saved.out.size() - 1);
    return Saved{std::filesystem::path(written).filename().string(), readBytes(written)};
}

Saved readAndSave(const TempDir& dir, const std::string& fixture) {
    const std::string copy = dir.file(fixture);
    writeBytes(copy, fixtureBytes(fixture));
    lyrics::Sylls table;
    const lyrics::Result<lyrics::ReadOutcome> read = lyrics::ReadLyricsFile(copy, lyrics::ReadMode::Player, table);
    EXPECT_TRUE(read.ok());
    const lyrics::LyricsHeader& h = read->header;
    const lyrics::WriteReport report = lyrics::WriteLyricsFile(lyrics::AudioFileFromTag(copy, h.Tag),
                                                               h.Tag == lyrics::kNeutralTag, h, table, read->records);
    EXPECT_TRUE(report.ok());
    return Saved{std::filesystem::path(report.fileName).filename().string(), readBytes(report.fileName)};
}

class RoundTripTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RoundTripTest, JsonAndBackGivesTheBytesOfReadAndSave) {
    const std::string& fixture = GetParam();
    const TempDir toolDir;
    const TempDir coreDir;
    const Saved tool = throughTheTool(toolDir, fixture);
    const Saved core = readAndSave(coreDir, fixture);
    EXPECT_EQ(tool.name, core.name);
    EXPECT_EQ(tool.bytes, core.bytes);

    const bool canonical = kNonCanonical.count(fixture) == 0;
    EXPECT_EQ(tool.name == fixture && tool.bytes == fixtureBytes(fixture), canonical)
        << (canonical ? "expected the fixture's own bytes back" : "listed as non-canonical but came back unchanged");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RoundTripTest, ::testing::ValuesIn(allFixtures()),
                         [](const auto& param) { return lyrics::testing::caseName(param.param); });

}  // namespace
}  // namespace syllabeat::lyricstool
