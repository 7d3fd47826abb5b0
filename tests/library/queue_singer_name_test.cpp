// Singers' names: what the queue takes, how it shows and compares them, what it refuses.

#include <gtest/gtest.h>

#include <string>

#include "library/singer_name.h"

namespace syllabeat::library {
namespace {

// One accepted name: singerName must turn typed into exactly shown, and must give typed and sameAs
// equal folded forms.
struct Taken {
    const char* typed;
    const char* shown;
    const char* sameAs;  // another spelling of the same singer
};

// A row's index becomes its test's name, so a row put in the middle renames the tests after it.
// The fourth row has a no-break space in front and an ideographic space behind, so trimming must
// know more than ASCII blanks. In the fifth, sharp s must compare equal to "SS", which lowering
// one letter at a time would not give. The row of forty digits sits exactly on the length limit.
const Taken kTaken[] = {
    {"Anna", "Anna", "anna"},
    {"  Anna  ", "Anna", "ANNA"},
    {"Mary Ann", "Mary Ann", "mary ann"},
    {"\u00a0Zo\u00eb\u3000", "Zo\u00eb", "ZO\u00cb"},
    {"Stra\u00dfe", "Stra\u00dfe", "STRASSE"},
    {"\u0413\u0440\u0438\u0448\u0430", "\u0413\u0440\u0438\u0448\u0430", "\u0433\u0440\u0438\u0448\u0430"},
    {"\u7f8e\u54b2", "\u7f8e\u54b2", " \u7f8e\u54b2"},
    {"1234567890123456789012345678901234567890", "1234567890123456789012345678901234567890",
     "1234567890123456789012345678901234567890"},
    // Forty characters of two bytes each: the limit counts characters.
    {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
     "\u00e9"
     "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
     "\u00e9"
     "\u00e9\u00e9",
     "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
     "\u00e9"
     "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
     "\u00e9"
     "\u00e9\u00e9",
     "\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9"
     "\u00c9"
     "\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9"
     "\u00c9"
     "\u00c9\u00c9"},
};

class SingerNameTaken : public ::testing::TestWithParam<Taken> {};

TEST_P(SingerNameTaken, IsTrimmedAndComparedWithoutCase) {
    const auto name = singerName(GetParam().typed);
    // Stops here on a refusal, because the next line reads the value through name.
    ASSERT_TRUE(name.ok()) << name.error();
    EXPECT_EQ(name->shown, GetParam().shown);
    const auto same = singerName(GetParam().sameAs);
    ASSERT_TRUE(same.ok()) << same.error();
    EXPECT_EQ(name->folded, same->folded);
}

// The name comes from the index, since gtest allows only letters, digits and underscores there and
// the typed texts hold spaces and other scripts.
INSTANTIATE_TEST_SUITE_P(Names, SingerNameTaken, ::testing::ValuesIn(kTaken),
                         [](const auto& name) { return "Case" + std::to_string(name.index); });

// Folding must not go too far: a doubled letter and a space inside the name still tell two singers
// apart.
TEST(SingerName, DifferentNamesStayDifferent) {
    EXPECT_NE(singerName("Anna")->folded, singerName("Ana")->folded);
    EXPECT_NE(singerName("Mary Ann")->folded, singerName("MaryAnn")->folded);
}

struct Refused {
    const char* typed;
    const char* says;  // part of the message
};

// The row with \xc2\x85 is one control character, U+0085, in two bytes, so looking for single
// bytes below 0x20 would miss it. The 41 digits are one past the longest name the other table
// accepts.
const Refused kRefused[] = {
    {"", "empty"},
    {"   ", "empty"},
    {"Anna\tB", "control character"},
    {"Anna\nB", "control character"},
    {"Anna\x7f", "control character"},
    {"Anna\xc2\x85", "control character"},
    {"12345678901234567890123456789012345678901", "41 characters long; at most 40"},
    {"Anna\xff", "not valid UTF-8"},
};

class SingerNameRefused : public ::testing::TestWithParam<Refused> {};

// Each message must give the reason and also say that the queue is unchanged.
TEST_P(SingerNameRefused, WithAMessage) {
    const auto name = singerName(GetParam().typed);
    ASSERT_FALSE(name.ok());
    EXPECT_NE(name.error().find(GetParam().says), std::string::npos) << name.error();
    EXPECT_NE(name.error().find("Nothing was added"), std::string::npos) << name.error();
}

INSTANTIATE_TEST_SUITE_P(Names, SingerNameRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& name) { return "Case" + std::to_string(name.index); });

}  // namespace
}  // namespace syllabeat::library
