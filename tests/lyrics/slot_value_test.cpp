/*
 * Checks how a table cell, which is empty, a number or text, turns into text and back into a
 * number. AsText gives the shortest plain digits, parseDecimal reads them with blanks around them
 * allowed, and AsNumber applies the same parsing to text cells. Text that is no number gives
 * nullopt, so callers can tell it from 0. The decimal separator comes from the process-wide C
 * locale, so the comma tests set it and put "C" back afterwards.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "lyrics/lyrics_file.h"
#include "lyrics/slot_value.h"
#include "test_files.h"

namespace syllabeat::lyrics {
namespace {

TEST(SlotValueTest, KindsHoldWhatWasStored) {
    EXPECT_TRUE(SlotValue().isEmpty());
    EXPECT_TRUE(SlotValue::fromNumber(0).isNumber());
    // A text cell holding an empty string is still text, not an empty cell.
    EXPECT_TRUE(SlotValue::fromText("").isText());
    EXPECT_EQ(SlotValue::fromNumber(950).number(), 950);
    EXPECT_EQ(SlotValue::fromText("lo\r\n").text(), "lo\r\n");
    // The kind is part of the value: the 0 of ClearSlots is not an empty time, nor the text "0".
    EXPECT_NE(SlotValue::fromNumber(0), SlotValue());
    EXPECT_NE(SlotValue::fromNumber(0), SlotValue::fromText("0"));
    EXPECT_NE(SlotValue::fromText(""), SlotValue());
}

struct AsTextCase {
    const char* name;
    SlotValue value;
    const char* text;
};

void PrintTo(const AsTextCase& c, std::ostream* os) { *os << c.name; }

class AsTextTest : public ::testing::TestWithParam<AsTextCase> {};

TEST_P(AsTextTest, GivesTheDecimalDigits) { EXPECT_EQ(AsText(GetParam().value), GetParam().text); }

// Text passes through with its blanks, even when it looks like a number. Numbers are written
// without an exponent however large or small they are: 1.5e-7 comes out as 0.00000015.
INSTANTIATE_TEST_SUITE_P(
    Cases, AsTextTest,
    ::testing::Values(AsTextCase{"Empty", SlotValue(), ""}, AsTextCase{"Text", SlotValue::fromText("Hel"), "Hel"},
                      AsTextCase{"EmptyText", SlotValue::fromText(""), ""},
                      AsTextCase{"TextLooksLikeNumber", SlotValue::fromText(" 1500"), " 1500"},
                      AsTextCase{"Whole", SlotValue::fromNumber(800), "800"},
                      AsTextCase{"Negative", SlotValue::fromNumber(-800), "-800"},
                      AsTextCase{"Zero", SlotValue::fromNumber(0), "0"},
                      AsTextCase{"NegativeZero", SlotValue::fromNumber(-0.0), "0"},
                      AsTextCase{"Fraction", SlotValue::fromNumber(800.5), "800.5"},
                      AsTextCase{"ShortestRoundTrip", SlotValue::fromNumber(0.1), "0.1"},
                      AsTextCase{"NoThousandsSeparator", SlotValue::fromNumber(1234567), "1234567"},
                      AsTextCase{"HugeHasNoExponent", SlotValue::fromNumber(1e20), "100000000000000000000"},
                      AsTextCase{"TinyHasNoExponent", SlotValue::fromNumber(1.5e-7), "0.00000015"}),
    [](const auto& param) { return std::string(param.param.name); });

struct ParseCase {
    const char* text;
    // Empty when the text is not a number, which keeps a failed parse apart from a parsed 0.
    std::optional<double> number;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseDecimalTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDecimalTest, ParsesOrGivesNoNumber) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(parseDecimal(c.text), c.number) << '"' << c.text << '"';
    // A text cell must follow the very rules of parseDecimal, so each case is run through both
    // functions.
    EXPECT_EQ(AsNumber(SlotValue::fromText(c.text)), c.number) << '"' << c.text << '"';
}

// The whole text has to be used up: blanks are skipped at the ends but not inside, and "800ms"
// fails instead of giving 800. Exponents are read although AsText writes none. A value too large
// for a double, such as 1e999, is no number rather than infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDecimalTest,
    ::testing::Values(ParseCase{"800", 800}, ParseCase{" 800 ", 800}, ParseCase{"   800", 800},
                      ParseCase{"\t800\t", 800}, ParseCase{"-800 ", -800}, ParseCase{"+5", 5}, ParseCase{"0800", 800},
                      ParseCase{"800.5", 800.5}, ParseCase{".5", 0.5}, ParseCase{"5.", 5}, ParseCase{"1e3", 1000},
                      ParseCase{"1E+3", 1000}, ParseCase{"25e-1", 2.5}, ParseCase{"", std::nullopt},
                      ParseCase{"   ", std::nullopt}, ParseCase{"abc", std::nullopt}, ParseCase{"8o0", std::nullopt},
                      ParseCase{"1 000", std::nullopt}, ParseCase{"1e", std::nullopt}, ParseCase{"e5", std::nullopt},
                      ParseCase{"--5", std::nullopt}, ParseCase{"+-5", std::nullopt}, ParseCase{"0x10", std::nullopt},
                      ParseCase{"1e999", std::nullopt}, ParseCase{"nan", std::nullopt}, ParseCase{"inf", std::nullopt},
                      ParseCase{".", std::nullopt}, ParseCase{"-", std::nullopt}, ParseCase{"800ms", std::nullopt},
                      ParseCase{"1,5", std::nullopt},  // the C locale has the dot only
                      ParseCase{"8\x11", std::nullopt}));

TEST(AsNumberTest, NumberGivesItselfAndEmptyGivesZero) {
    // An empty cell counts as 0, whereas a text cell with nothing in it gives no number.
    EXPECT_EQ(AsNumber(SlotValue()), 0.0);
    EXPECT_EQ(AsNumber(SlotValue::fromNumber(-12.25)), -12.25);
}

TEST(AsNumberTest, DigitsOfAsTextReadBackToTheSameNumber) {
    // These are hard to print exactly: 0.1 + 0.2 differs from 0.3 in its last bits, a third has no
    // finite expansion, and the last two are the largest double and the smallest positive one.
    const double values[] = {0.1 + 0.2,
                             1.0 / 3.0,
                             1e15 + 0.5,
                             123456.789,
                             -0.001,
                             4294967296.0,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min()};
    for (const double value : values) {
        // The comparison is exact, so a single lost digit would fail. A save and reload must not
        // make times drift.
        EXPECT_EQ(parseDecimal(AsText(SlotValue::fromNumber(value))), value) << AsText(SlotValue::fromNumber(value));
    }
}

// A German user's locale writes 800,5 and must still read what a dot-locale machine wrote.
class CommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::commaLocaleName();
        // An empty name means that no such locale could be had. The skip in SetUp keeps the test
        // body from running under the wrong separator.
        if (name.empty() || std::setlocale(LC_NUMERIC, name.c_str()) == nullptr) {
            GTEST_SKIP() << "no locale with a decimal comma could be built (install the package locales)";
        }
    }
    // GoogleTest calls this after a skip too. The locale is shared by the process, and a comma
    // left behind would break the dot tests that run later.
    void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
};

TEST_F(CommaLocaleTest, ReadsBothSeparatorsAndWritesTheLocaleOne) {
    // Stops here if the locale did not take effect, since the checks below would mean nothing.
    ASSERT_EQ(localeDecimalSeparator(), ',');
    EXPECT_EQ(parseDecimal(" 800,5 "), 800.5);
    EXPECT_EQ(parseDecimal(" 800.5 "), 800.5);
    EXPECT_EQ(parseDecimal("1,5e2"), 150);
    EXPECT_EQ(parseDecimal("1,000.5"), std::nullopt);  // one separator, no grouping
    // Reading takes both separators, but writing follows the locale, so the same number gives
    // other bytes than on a machine with a dot.
    EXPECT_EQ(AsText(SlotValue::fromNumber(800.5)), "800,5");
    EXPECT_EQ(AsText(SlotValue::fromNumber(800)), "800");
    EXPECT_EQ(formatTimeField(SlotValue::fromNumber(-0.25)), "-0,25 ");
}

}  // namespace
}  // namespace syllabeat::lyrics
