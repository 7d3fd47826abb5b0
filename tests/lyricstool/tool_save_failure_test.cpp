// A save the tool cannot make: one line on stderr that says why and what was kept (the old
// file unchanged, or no file made), exit 1, and the folder as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "lyrics_tool.h"
#include "test_files.h"
#include "tool_run.h"

namespace syllabeat::lyricstool {
namespace {

using lyrics::testing::FileSizeLimit;
using lyrics::testing::readBytes;
using lyrics::testing::TempDir;
using lyrics::testing::writeBytes;
using testing::runTool;
using testing::ToolRun;

constexpr rlim_t kNoLimit = RLIM_INFINITY;

struct SaveFailureCase {
    const char* name;
    std::vector<std::string> args;  // "@name" is that file in the folder
    const char* existing;           // made before the run with "old lyrics"; "" for none
    const char* text;               // the first syllable's text in in.json
    rlim_t fileSizeLimit;
    const char* cause;  // in the message; "@" stands for the folder
    const char* kept;   // the message's end; "@" stands for the folder
};

void PrintTo(const SaveFailureCase& c, std::ostream* os) { *os << c.name; }

std::string expand(std::string text, const TempDir& dir) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
        text.replace(at, 1, dir.path().string());
        at += dir.path().string().size();
    }
    return text;
}

class ToolSaveFailureTest : public ::testing::TestWithParam<SaveFailureCase> {};

TEST_P(ToolSaveFailureTest, SaysWhyAndWhatWasKeptInOneLine) {
    const SaveFailureCase& c = GetParam();
    const TempDir dir;
    nlohmann::json records = nlohmann::json::array();
    for (int k = 1; k <= 100; ++k) {
        records.push_back({{"text", k == 1 ? c.text : "la"}, {"time", 100 * k}});
    }
    writeBytes(dir.file("in.json"), nlohmann::json{{"audio", "demo.mp3"}, {"records", records}}.dump());
    writeBytes(dir.file("in.lrc"), "[00:01.00]Hello\n[00:02.00]world\n");
    if (*c.existing != '\0') {
        writeBytes(dir.file(c.existing), "old lyrics");
    }
    const std::string before = dir.listing();
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        args.push_back(arg.starts_with("@") ? dir.file(arg.substr(1)) : arg);
    }

    ToolRun run;
    {
        const FileSizeLimit limit(c.fileSizeLimit);
        run = runTool(args);
    }
    EXPECT_EQ(run.code, kExitFindings);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(expand(c.cause, dir)), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with(" " + expand(c.kept, dir) + "\n")) << run.err;
    EXPECT_EQ(dir.listing(), before);
    if (*c.existing != '\0') {
        EXPECT_EQ(readBytes(dir.file(c.existing)), "old lyrics");
    }
}

const SaveFailureCase kCases[] = {
    {"FromJsonWriteFailsOverAFile",
     {"from-json", "@in.json"},
     "demo.sbt",
     "la",
     64,
     "syllabeat-lyrics: Cannot write \"@/demo.sbt\": File too large.",
     "Nothing was written; \"@/demo.sbt\" is unchanged."},
    {"FromJsonWriteFailsWithoutAFile",
     {"from-json", "@in.json"},
     "",
     "la",
     64,
     "syllabeat-lyrics: Cannot write \"@/demo.sbt\": File too large.",
     "No file was made."},
    {"FromJsonRefusedOverAFile",
     {"from-json", "@in.json"},
     "demo.sbt",
     "a\x11z",
     kNoLimit,
     "Syllable 1 holds the field separator",
     "Nothing was saved. \"@/demo.sbt\" is unchanged."},
    {"FromJsonRefusedWithoutAFile",
     {"from-json", "@in.json"},
     "",
     "a\x11z",
     kNoLimit,
     "Syllable 1 holds the field separator",
     "Nothing was saved. No file was made."},
    {"ConvertToLyricsFileFailsOverAFile",
     {"convert", "@in.lrc", "@out.sbt"},
     "out.sbt",
     "la",
     16,
     "syllabeat-lyrics: Cannot write \"@/out.sbt\": File too large.",
     "Nothing was written; \"@/out.sbt\" is unchanged."},
    {"ConvertToLrcFailsOverAFile",
     {"convert", "@in.lrc", "@out.lrc"},
     "out.lrc",
     "la",
     16,
     "syllabeat-lyrics: Cannot write \"@/out.lrc\": File too large.",
     "Nothing was written; \"@/out.lrc\" is unchanged."},
    {"ConvertToLrcFailsWithoutAFile",
     {"convert", "@in.lrc", "@out.lrc"},
     "",
     "la",
     16,
     "syllabeat-lyrics: Cannot write \"@/out.lrc\": File too large.",
     "No file was made."},
};

INSTANTIATE_TEST_SUITE_P(Cases, ToolSaveFailureTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace syllabeat::lyricstool
