#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "lyrics/code_page.h"

namespace syllabeat::interchange {

void PrintTo(const Syllable& syllable, std::ostream* os)
{
    std::string text;
    for (const char c : lyrics::ToUtf8(syllable.text)) {
        text += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    *os << "{\"" << text << "\", ";
    if (syllable.time.isNumber()) {
        *os << syllable.time.number();
    } else if (syllable.time.isText()) {
        *os << "text \"" << syllable.time.text() << "\"";
    } else {
        *os << "empty";
    }
    *os << "}";
}

namespace testing {

std::string fixturePath(const std::string& name)
{
    return std::string(SYLLABEAT_FIXTURES) + "/interchange/" + name;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string fixtureBytes(const std::string& name)
{
    return readBytes(fixturePath(name));
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string caseName(const std::string& fixture)
{
    std::string name;
    bool upper = true;
    for (const char c : fixture.substr(0, fixture.find('.'))) {
        if (c == '_') {
            upper = true;
        } else {
            name += upper && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
            upper = false;
        }
    }
    return name;
}

void expectSyllables(const std::vector<Syllable>& actual, const std::vector<Expected>& expected, double toleranceMs)
{
    std::vector<Syllable> wanted;
    for (const Expected& e : expected) {
        wanted.push_back(timedSyllable(e.text, e.timeMs));
    }
    expectSyllables(actual, wanted, toleranceMs);
}

void expectSyllables(const std::vector<Syllable>& actual, const std::vector<Syllable>& expected, double toleranceMs)
{
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("syllable " + std::to_string(i + 1));
        EXPECT_EQ(actual[i].text, expected[i].text);
        if (expected[i].time.isNumber()) {
            ASSERT_TRUE(actual[i].time.isNumber()) << ::testing::PrintToString(actual[i]);
            EXPECT_NEAR(actual[i].time.number(), expected[i].time.number(), toleranceMs);
        } else {
            EXPECT_EQ(actual[i].time, expected[i].time);
        }
    }
}

bool hasWarning(const Song& song, const std::string& part)
{
    for (const std::string& warning : song.warnings) {
        if (warning.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "interchange-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace testing
}  // namespace syllabeat::interchange
