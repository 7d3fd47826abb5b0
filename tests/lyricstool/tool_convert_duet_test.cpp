// convert --part: a duet's first part unless told, the part named, or every part in time
// order; a part the file lacks or a word that names none is refused and writes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_files.h"
#include "test_support.h"
#include "tool_run.h"

namespace syllabeat::lyricstool {
namespace {

using interchange::testing::Expected;
using interchange::testing::expectSyllables;
using interchange::testing::fixturePath;
using lyrics::testing::TempDir;
using testing::runTool;

struct DuetCase {
    const char* name;
    std::vector<std::string> options;
    int code;
    std::vector<Expected> syllables;  // of OUT; nothing written when empty
    const char* err;                  // a part of standard error ("" for none)
};

TEST(ConvertDuet, GivesThePartAskedFor) {
    const std::vector<Expected> first = {{"I ", 0}, {"sing\r\n", 100}, {"Both ", 1000}, {"now\r\n", 1100}};
    const DuetCase cases[] = {
        {"first part with a warning", {}, kExitOk, first, "warning: The file is a duet (parts 1 and 2); only part 1"},
        {"part 1", {"--part", "1"}, kExitOk, first, ""},
        {"part 2", {"--part", "2"}, kExitOk, {{"You ", 500}, {"too\r\n", 600}, {"Both ", 1000}, {"now\r\n", 1100}}, ""},
        {"every part",
         {"--part=all"},
         kExitOk,
         {{"I ", 0}, {"sing\r\n", 100}, {"You ", 500}, {"too\r\n", 600}, {"Both ", 1000}, {"now\r\n", 1100}},
         ""},
        {"a part the duet lacks",
         {"--part", "3"},
         kExitUnreadable,
         {},
         "The duet has no part 3; its parts are 1 and 2."},
        {"not a part", {"--part", "second"}, kExitUnreadable, {}, "--part second: name a duet's part by its number"},
        {"part 0", {"--part", "0"}, kExitUnreadable, {}, "--part 0: name a duet's part"},
    };
    for (const DuetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        std::vector<std::string> args = {"convert", fixturePath("ultrastar_duet_shared_line.txt"),
                                         dir.file("out.json")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const testing::ToolRun run = runTool(args);
        EXPECT_EQ(run.code, c.code) << run.err;
        if (*c.err == '\0') {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        }
        if (c.syllables.empty()) {
            EXPECT_FALSE(std::filesystem::exists(dir.file("out.json")));
            continue;
        }
        expectSyllables(testing::imported(dir.file("out.json")).syllables, c.syllables);
    }
}

}  // namespace
}  // namespace syllabeat::lyricstool
