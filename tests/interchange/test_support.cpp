#include "test_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include "lyrics/code_page.h"

namespace syllabeat::interchange {

void PrintTo(const Syllable& syllable, std::ostream* os) {
    std::string text;
    for (const char c : syllable.text) {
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

std::string fixturePath(const std::string& name) { return std::string(SYLLABEAT_FIXTURES) + "/interchange/" + name; }

std::string fixtureBytes(const std::string& name) { return readBytes(fixturePath(name)); }

void expectSyllables(const std::vector<Syllable>& actual, const std::vector<Expected>& expected, double toleranceMs) {
    std::vector<Syllable> wanted;
    for (const Expected& e : expected) {
        wanted.push_back(timedSyllable(e.text, e.timeMs));
    }
    expectSyllables(actual, wanted, toleranceMs);
}

void expectSyllables(const std::vector<Syllable>& actual, const std::vector<Syllable>& expected, double toleranceMs) {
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

bool hasWarning(const Song& song, const std::string& part) {
    for (const std::string& warning : song.warnings) {
        if (warning.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace testing
}  // namespace syllabeat::interchange
