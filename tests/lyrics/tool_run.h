#pragma once
// Running syllabeat-lyrics in the test process, and the interchange fixtures the convert
// tests start from.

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

// A file of tests/fixtures/interchange, which the interchange tests own.
std::string interchangeFixture(const std::string& name);

// Reads a file as the interchange library does; fails the test when it cannot.
interchange::Song imported(const std::string& path);

// Same texts in the same order, every time a number within toleranceMs of the expected one.
void expectSyllables(const std::vector<interchange::Syllable>& actual,
                     const std::vector<interchange::Syllable>& expected, double toleranceMs);

}  // namespace syllabeat::lyricstool::testing
