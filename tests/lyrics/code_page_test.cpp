#include <gtest/gtest.h>

#include "lyrics/code_page.h"

namespace syllabeat::lyrics {
namespace {

TEST(CodePageTest, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
        const std::optional<unsigned char> back = byteOf(unicodeOf(static_cast<unsigned char>(b)));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, b);
    }
    const Result<std::string> back = fromUtf8(toUtf8(all));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, all);
}

TEST(CodePageTest, CodePointsAreOneForEachByte) {
    // "Café €" in Windows-1252: 0xE9 is é, 0x80 the euro sign.
    EXPECT_EQ(toCodePoints("Caf\xE9 \x80"), std::u32string(U"Caf\u00e9 \u20ac"));
    EXPECT_TRUE(toCodePoints("").empty());
}

struct MappingCase {
    unsigned char byte;
    char16_t unicode;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << static_cast<int>(c.byte); }

class CodePageMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(CodePageMappingTest, MapsAsWindows1252) {
    EXPECT_EQ(unicodeOf(GetParam().byte), GetParam().unicode);
    EXPECT_EQ(byteOf(GetParam().unicode), GetParam().byte);
}

INSTANTIATE_TEST_SUITE_P(Cases, CodePageMappingTest,
                         ::testing::Values(MappingCase{0x41, u'A'}, MappingCase{0x11, 0x0011}, MappingCase{0x80, u'€'},
                                           MappingCase{0x8A, u'Š'}, MappingCase{0x9F, u'Ÿ'}, MappingCase{0x92, u'’'},
                                           MappingCase{0xA0, 0x00A0}, MappingCase{0xE9, u'é'}, MappingCase{0xFF, u'ÿ'},
                                           // the five bytes Windows-1252 leaves unassigned
                                           MappingCase{0x81, 0x0081}, MappingCase{0x8D, 0x008D},
                                           MappingCase{0x8F, 0x008F}, MappingCase{0x90, 0x0090},
                                           MappingCase{0x9D, 0x009D}));

TEST(CodePageTest, CharactersOutsideTheCodePageHaveNoByte) {
    for (const char32_t c : {U'\u0080', U'\u0085', U'\u0100', U'\u20AD', U'日', U'\U0001F600'}) {
        EXPECT_FALSE(byteOf(c).has_value()) << static_cast<unsigned>(c);
    }
}

struct RefusalCase {
    const char* utf8;
    const char* message;  // a part of the error
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.message; }

class FromUtf8RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FromUtf8RefusalTest, NamesWhatCannotBeHeld) {
    const Result<std::string> result = fromUtf8(GetParam().utf8);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(GetParam().message), std::string::npos) << result.error();
}

INSTANTIATE_TEST_SUITE_P(Cases, FromUtf8RefusalTest,
                         ::testing::Values(RefusalCase{"Sun \xE6\x97\xA5", "The character \"\xE6\x97\xA5\" (U+65E5)"},
                                           RefusalCase{"\xF0\x9F\x98\x80", "(U+1F600)"},
                                           RefusalCase{"a\xC2\x80",
                                                       "The character U+0080 cannot"},  // a C1 control, no glyph
                                           RefusalCase{"\xC3", "not valid UTF-8 (at byte 1)"},        // cut off
                                           RefusalCase{"ab\xC0\xAF", "not valid UTF-8 (at byte 3)"},  // overlong
                                           RefusalCase{"\xED\xA0\x80", "not valid UTF-8"},            // a surrogate
                                           RefusalCase{"\xF4\x90\x80\x80", "not valid UTF-8"},        // above U+10FFFF
                                           RefusalCase{"\x80", "not valid UTF-8"}));

TEST(CodePageTest, LetterCaseCoversTheCodePageLetters) {
    EXPECT_EQ(upperCase("mp3"), "MP3");
    EXPECT_EQ(upperCase(".au"), ".AU");
    // The core's texts are UTF-8: the code page's letters as their characters.
    EXPECT_EQ(upperCase(toUtf8("\xE9\x9A\x9C\x9E\xFF\xDF\xB5\xF7")), toUtf8("\xC9\x8A\x8C\x8E\x9F\xDF\xB5\xF7"));
    EXPECT_EQ(lowerCase(toUtf8("SBT\xC9\x8A\x8C\x8E\x9F\xD7")), toUtf8("sbt\xE9\x9A\x9C\x9E\xFF\xD7"));
    // Other scripts and bytes that are no UTF-8 stay as they are.
    EXPECT_EQ(upperCase("\xD0\xBC\xD0\xB8\xD1\x80 \xE6\x97\xA5 a\xFF"), "\xD0\xBC\xD0\xB8\xD1\x80 \xE6\x97\xA5 A\xFF");
    for (int b = 0; b < 256; ++b) {
        const std::string byte = toUtf8(std::string(1, static_cast<char>(b)));
        const std::string upper = upperCase(byte);
        if (upper != byte) {
            EXPECT_EQ(lowerCase(upper), byte) << b;
        }
    }
}

}  // namespace
}  // namespace syllabeat::lyrics
