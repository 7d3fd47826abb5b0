#pragma once
// Fixtures, scratch folders and readable comparisons for the interchange tests (and for the
// lyrics tool's tests of its conversions).

#include <iosfwd>
#include <string>
#include <vector>

#include "interchange/interchange.h"
#include "test_files.h"

namespace syllabeat::interchange {

// So that a failing comparison shows the texts and times.
void PrintTo(const Syllable& syllable, std::ostream* os);

namespace testing {

// Scratch folders, byte files and test names from fixture names, as the lyrics tests have them.
using lyrics::testing::caseName;  // "lrc_offset_tag.lrc" gives "LrcOffsetTag"
using lyrics::testing::readBytes;
using lyrics::testing::TempDir;
using lyrics::testing::writeBytes;

std::string fixturePath(const std::string& name);  // tests/fixtures/interchange/NAME
std::string fixtureBytes(const std::string& name);

struct Expected {
    std::string text;  // 8-bit
    double timeMs;
};

// Same texts, in the same order; every time a number within toleranceMs.
void expectSyllables(const std::vector<Syllable>& actual, const std::vector<Expected>& expected,
                     double toleranceMs = 0);
void expectSyllables(const std::vector<Syllable>& actual, const std::vector<Syllable>& expected, double toleranceMs);

// True when one of the warnings contains the text.
bool hasWarning(const Song& song, const std::string& part);

}  // namespace testing
}  // namespace syllabeat::interchange
