// snap's command line, which every build checks the same way, before any file is read.
#include <gtest/gtest.h>

#include "lyrics_tool.h"
#include "tool_run.h"

namespace syllabeat::lyricstool {
namespace {

using testing::runTool;
using testing::ToolRun;

struct BadArgumentsCase {
    const char* name;
    std::vector<std::string> words;  // after "snap"
    const char* complaint;
};

void PrintTo(const BadArgumentsCase& c, std::ostream* os) { *os << c.name; }

class ToolSnapArgumentsTest : public ::testing::TestWithParam<BadArgumentsCase> {};

TEST_P(ToolSnapArgumentsTest, ExitsTwoWithTheComplaintAndTheUsage) {
    std::vector<std::string> args{"snap"};
    args.insert(args.end(), GetParam().words.begin(), GetParam().words.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.code, kExitUnreadable);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(std::string("syllabeat-lyrics: ") + GetParam().complaint + "\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("usage: syllabeat-lyrics"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSnapArgumentsTest,
    ::testing::Values(
        BadArgumentsCase{"NoFile", {}, "snap takes exactly one lyrics file name"},
        BadArgumentsCase{"TwoFiles", {"a.sbt", "b.sbt"}, "snap takes exactly one lyrics file name"},
        BadArgumentsCase{"UnknownOption", {"a.sbt", "--speed", "2"}, "snap: unknown option \"--speed\""},
        BadArgumentsCase{"WindowWithoutValue", {"a.sbt", "--window"}, "snap: --window needs a value"},
        BadArgumentsCase{"EmptyLag", {"--lag=", "a.sbt"}, "snap: --lag needs a value"},
        BadArgumentsCase{"AudioWithoutValue", {"a.sbt", "--audio"}, "snap: --audio needs a value"},
        BadArgumentsCase{"WindowNotANumber",
                         {"a.sbt", "--window", "wide"},
                         "snap: --window takes a whole number of milliseconds from 1 to 1000, not \"wide\""},
        BadArgumentsCase{"WindowZero",
                         {"a.sbt", "--window=0"},
                         "snap: --window takes a whole number of milliseconds from 1 to 1000, not \"0\""},
        BadArgumentsCase{"WindowTooWide",
                         {"a.sbt", "--window", "1001"},
                         "snap: --window takes a whole number of milliseconds from 1 to 1000, not \"1001\""},
        BadArgumentsCase{"LagNegative",
                         {"a.sbt", "--lag", "-5"},
                         "snap: --lag takes a whole number of milliseconds from 0 to 1000, not \"-5\""},
        BadArgumentsCase{"LagFraction",
                         {"a.sbt", "--lag", "1.5"},
                         "snap: --lag takes a whole number of milliseconds from 0 to 1000, not \"1.5\""},
        BadArgumentsCase{"LagWithUnit",
                         {"a.sbt", "--lag", "150ms"},
                         "snap: --lag takes a whole number of milliseconds from 0 to 1000, not \"150ms\""}),
    [](const ::testing::TestParamInfo<BadArgumentsCase>& c) { return std::string(c.param.name); });

TEST(ToolSnapArguments, HelpAndUsageNameTheCommand) {
    const ToolRun help = runTool({"--help"});
    EXPECT_NE(help.out.find("snap SONG.sbt [--audio FILE] [--window MS] [--lag MS] [--dry-run]"), std::string::npos);
    const ToolRun usage = runTool({});
    EXPECT_NE(usage.err.find("snap SONG.sbt [--audio FILE] [--window MS] [--lag MS] [--dry-run]"), std::string::npos);
}

}  // namespace
}  // namespace syllabeat::lyricstool
