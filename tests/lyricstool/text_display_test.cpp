// How show and check spell out 8-bit texts for a person.
#include <gtest/gtest.h>

#include "text_display.h"

namespace syllabeat::lyricstool {
namespace {

struct DisplayCase {
    const char* name;
    std::string bytes;  // 8-bit code-page text
    const char* shown;  // UTF-8
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class DisplayedTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayedTest, SpellsOutWhatCannotBeSeen) { EXPECT_EQ(displayed(GetParam().bytes), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayedTest,
    ::testing::Values(
        DisplayCase{"Plain", "Hel", "Hel"}, DisplayCase{"LineEndsAndTab", "lo\r\n\t", "lo\\r\\n\\t"},
        DisplayCase{"BackslashIsDoubled", "a\\b", "a\\\\b"},
        DisplayCase{"C0Control", std::string("\x00\x01\x1F", 3), "\\x00\\x01\\x1F"},
        DisplayCase{"Delete", "\x7F", "\\x7F"},
        // the bytes Windows-1252 leaves unassigned read as C1 controls, shown by that byte
        DisplayCase{"UnassignedBytes", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "\\x81\\x8D\\x8F\\x90\\x9D"},
        DisplayCase{"HighLettersAsUtf8", "\xE2\x82\xAC\xC3\xA9\xC3\xBF", "\xE2\x82\xAC\xC3\xA9\xC3\xBF"},  // €éÿ
        DisplayCase{"OtherScripts", "\xD0\x9C\xD0\xB8\xD1\x80 \xE4\xBD\x9C\xF0\x9F\x8E\xA4",
                    "\xD0\x9C\xD0\xB8\xD1\x80 \xE4\xBD\x9C\xF0\x9F\x8E\xA4"},  // Мир 作🎤
        DisplayCase{"MalformedByte", "a\xE9", "a\\xE9"}, DisplayCase{"Separator", "8\x11", "8\\x11"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace syllabeat::lyricstool
