#include <gtest/gtest.h>

#include <sys/stat.h>

#include "lyrics/file_names.h"
#include "test_files.h"

namespace syllabeat::lyrics {
namespace {

using testing::TempDir;
using testing::writeBytes;

struct CharsCase {
    const char* name;
    std::size_t count;
    const char* withoutLast3;
    const char* last3;
};

void PrintTo(const CharsCase& c, std::ostream* os) { *os << c.name; }

class FileNameCharsTest : public ::testing::TestWithParam<CharsCase> {};

TEST_P(FileNameCharsTest, CountsCodePoints) {
    const CharsCase& c = GetParam();
    EXPECT_EQ(charCount(c.name), c.count);
    EXPECT_EQ(dropLastChars(c.name, 3), c.withoutLast3);
    EXPECT_EQ(lastChars(c.name, 3), c.last3);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileNameCharsTest,
                         ::testing::Values(CharsCase{"demo.mp3", 8, "demo.", "mp3"},
                                           CharsCase{"demo.au", 7, "demo", ".au"}, CharsCase{"ab", 2, "", "ab"},
                                           CharsCase{"", 0, "", ""},
                                           CharsCase{"/s/Caf\xC3\xA9.w\xC3\xA4v", 11, "/s/Caf\xC3\xA9.", "w\xC3\xA4v"},
                                           CharsCase{"x.\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 5, "x.",
                                                     "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
                                           // a byte that is not UTF-8 is one character of its own
                                           CharsCase{"a.\xFF\xFE\xC3", 5, "a.", "\xFF\xFE\xC3"}));

class ResolveExistingNameTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(ResolveExistingNameTest, ExactNameWins) {
    writeBytes(dir.file("demo.MP3"), "");
    writeBytes(dir.file("demo.mp3"), "");
    EXPECT_EQ(resolveExistingName(dir.file("demo.MP3")), dir.file("demo.MP3"));
    EXPECT_EQ(resolveExistingName(dir.file("demo.mp3")), dir.file("demo.mp3"));
}

TEST_F(ResolveExistingNameTest, CaseVariantIsFound) {
    writeBytes(dir.file("Demo.mp3"), "");
    EXPECT_EQ(resolveExistingName(dir.file("demo.MP3")), dir.file("Demo.mp3"));
    writeBytes(dir.file("\xC3\x89t\xC3\xA9.sbt"), "");  // Été.sbt
    EXPECT_EQ(resolveExistingName(dir.file("\xC3\xA9T\xC3\x89.SBT")), dir.file("\xC3\x89t\xC3\xA9.sbt"));
}

TEST_F(ResolveExistingNameTest, SeveralVariantsGiveTheFirstInByteOrder) {
    writeBytes(dir.file("demo.Mp3"), "");
    writeBytes(dir.file("demo.mP3"), "");
    EXPECT_EQ(resolveExistingName(dir.file("DEMO.MP3")), dir.file("demo.Mp3"));
}

TEST_F(ResolveExistingNameTest, NothingMatchingKeepsThePath) {
    writeBytes(dir.file("demo.wav"), "");
    ::mkdir(dir.file("DEMO.MP3").c_str(), 0755);  // a folder is never the file meant
    EXPECT_EQ(resolveExistingName(dir.file("demo.mp3")), dir.file("demo.mp3"));
    EXPECT_EQ(resolveExistingName(dir.file("missing/demo.mp3")), dir.file("missing/demo.mp3"));
    EXPECT_EQ(resolveExistingName(""), "");
}

TEST_F(ResolveExistingNameTest, RelativeNamesLookInTheCurrentFolder) {
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    writeBytes("Song.SBT", "");
    EXPECT_EQ(resolveExistingName("song.sbt"), "Song.SBT");
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace syllabeat::lyrics
