#pragma once
// Running syllabeat-lyrics in the test process and as the built program, and reading what a
// conversion wrote.

#include <string>
#include <vector>

#include "interchange/song.h"
#include "lyrics_tool.h"
#include "test_files.h"

namespace syllabeat::lyricstool::testing {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun runTool(const std::vector<std::string>& args);

// The built program itself, through main() and a shell: `args` as the shell reads them, its
// standard output and error into the files "out" and "err" of `dir`. The exit status, or -1
// when it did not exit. A run that hangs is stopped after kToolSeconds and gives
// kToolHung, so that the test fails instead of blocking.
constexpr int kToolSeconds = 30;
constexpr int kToolHung = 124;  // timeout(1)'s status
int runToolBinary(const std::string& args, const lyrics::testing::TempDir& dir);

// Reads a file as the interchange library does; fails the test when it cannot.
interchange::Song imported(const std::string& path);

}  // namespace syllabeat::lyricstool::testing
