#pragma once
// Fixtures, scratch folders and readable comparisons for the interchange tests.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "interchange/interchange.h"

namespace syllabeat::interchange {

// So that a failing comparison shows the texts and times.
void PrintTo(const Syllable& syllable, std::ostream* os);

namespace testing {

std::string fixturePath(const std::string& name);  // tests/fixtures/interchange/NAME
std::string fixtureBytes(const std::string& name);
std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

// "lrc_offset_tag.lrc" gives "LrcOffsetTag", for test names.
std::string caseName(const std::string& fixture);

struct Expected {
    std::string text;  // 8-bit
    double timeMs;
};

// Same texts, in the same order; every time a number within toleranceMs.
void expectSyllables(const std::vector<Syllable>& actual, const std::vector<Expected>& expected,
                     double toleranceMs = 0);
void expectSyllables(const std::vector<Syllable>& actual, const std::vector<Syllable>& expected,
                     double toleranceMs);

// True when one of the warnings contains the text.
bool hasWarning(const Song& song, const std::string& part);

class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace testing
}  // namespace syllabeat::interchange
