#include <gtest/gtest.h>

#include "editor/list_entry.h"

namespace syllabeat::editor {
namespace {

using lyrics::SlotValue;

struct SplitCase {
    const char* name;
    QString entry;
    QString text;
    QString time;
};

class SplitEntryTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitEntryTest, SplitsIntoTextAndTime) {
    const SplitCase& c = GetParam();
    const SplitEntry split = splitEntry(c.entry);
    EXPECT_EQ(split.text, c.text);
    EXPECT_EQ(split.time, c.time);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SplitEntryTest,
    ::testing::Values(
        SplitCase{"FullForm", QStringLiteral("la\t\t1234 ms"), QStringLiteral("la"), QStringLiteral("1234")},
        SplitCase{"NoTab", QStringLiteral("la"), QStringLiteral("la"), QString()},
        SplitCase{"NoTabWithSpaceAndMs", QStringLiteral("ms ms"), QStringLiteral("ms ms"), QString()},
        SplitCase{"LineBreakInText", QStringLiteral("lo\r\n\t\t950 ms"), QStringLiteral("lo\r\n"),
                  QStringLiteral("950")},
        SplitCase{"UpperCaseSAndMStay", QStringLiteral("x\t\t1S2M3 ms"), QStringLiteral("x"), QStringLiteral("1S2M3")},
        SplitCase{"LowerCaseSAndMAndSpacesGo", QStringLiteral("x\t\t1 s2m3s ms"), QStringLiteral("x"),
                  QStringLiteral("123")},
        SplitCase{"OneTabSkipsTheNextCharacter", QStringLiteral("x\t12 ms"), QStringLiteral("x"), QStringLiteral("2")},
        SplitCase{"TabAtTheEnd", QStringLiteral("x\t"), QStringLiteral("x"), QString()},
        SplitCase{"EmptyEntry", QString(), QString(), QString()},
        SplitCase{"EmptyText", QStringLiteral("\t\t100 ms"), QString(), QStringLiteral("100")},
        SplitCase{"FractionKept", QStringLiteral("x\t\t1500.5 ms"), QStringLiteral("x"), QStringLiteral("1500.5")},
        SplitCase{"TimeTextAsTyped", QStringLiteral("x\t\tabc ms"), QStringLiteral("x"), QStringLiteral("abc")},
        SplitCase{"TextWithSAndMKept", QStringLiteral("sms\t\t5 ms"), QStringLiteral("sms"), QStringLiteral("5")}),
    [](const ::testing::TestParamInfo<SplitCase>& param) { return std::string(param.param.name); });

struct LoadedCase {
    const char* name;
    SlotValue text;
    SlotValue time;
    QString entry;
};

TEST(LoadedEntry, ShowsTheWholeMillisecondsOrWhatTheCellHolds) {
    const LoadedCase cases[] = {
        {"number", SlotValue::fromText("Hel"), SlotValue::fromNumber(800), QStringLiteral("Hel\t\t800 ms")},
        {"fraction rounds down", SlotValue::fromText("Hel"), SlotValue::fromNumber(800.9),
         QStringLiteral("Hel\t\t800 ms")},
        {"negative rounds down", SlotValue::fromText("a"), SlotValue::fromNumber(-0.5), QStringLiteral("a\t\t-1 ms")},
        {"zero", SlotValue::fromText("a"), SlotValue::fromNumber(0), QStringLiteral("a\t\t0 ms")},
        {"large", SlotValue::fromText("a"), SlotValue::fromNumber(1e12), QStringLiteral("a\t\t1000000000000 ms")},
        {"line break", SlotValue::fromText("lo\r\n"), SlotValue::fromNumber(950), QStringLiteral("lo\r\n\t\t950 ms")},
        {"numeric text", SlotValue::fromText("a"), SlotValue::fromText("1500"), QStringLiteral("a\t\t1500 ms")},
        {"text that is no number", SlotValue::fromText("a"), SlotValue::fromText("12x"), QStringLiteral("a\t\t12x ms")},
        {"never timed", SlotValue::fromText("a"), SlotValue(), QStringLiteral("a")},
        {"empty text", SlotValue(), SlotValue::fromNumber(5), QStringLiteral("\t\t5 ms")},
        {"code page letters", SlotValue::fromText("\xC3\xA9t\xC3\xA9"), SlotValue::fromNumber(1),
         QStringLiteral("été\t\t1 ms")},
        {"other scripts", SlotValue::fromText("\xE4\xBD\x9C \xD0\xBC\xD0\xB8\xD1\x80"), SlotValue::fromNumber(2),
         QStringLiteral("作 мир\t\t2 ms")},
    };
    for (const LoadedCase& c : cases) EXPECT_EQ(loadedEntry(c.text, c.time), c.entry) << c.name;
}

}  // namespace
}  // namespace syllabeat::editor
