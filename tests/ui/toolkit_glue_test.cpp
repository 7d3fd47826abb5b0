// The conversions the windows lean on: twips to pixels, the dialogs' filter form to Qt's, and
// lyrics texts between the code page and Unicode.
#include <gtest/gtest.h>

#include <QStringList>

#include "lyrics/code_page.h"
#include "ui/code_page_text.h"
#include "ui/file_dialogs.h"
#include "ui/twips.h"

namespace {

using syllabeat::ui::qtNameFilters;
using syllabeat::ui::shownText;
using syllabeat::ui::storedText;
using syllabeat::ui::twipsToPixels;

TEST(Twips, RoundToTheNearestPixelOnBothSidesOfZero) {
    struct Case {
        int twips;
        int pixels;
    } const cases[] = {
        {0, 0},
        {7, 0},
        {8, 1},
        {15, 1},
        {6390, 426},
        {1503, 100},
        // A control parked outside the window (the full-screen window's hidden button).
        {-5000, -333},
        {-7, 0},
        {-8, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips << " twips";
}

TEST(FileDialogFilter, EachChoiceMatchesItsExtensionInEitherLetterCase) {
    struct Case {
        const char* filter;
        QStringList expected;
    } const cases[] = {
        {"Syllabeat files (*.SBT)|*.SBT", {"Syllabeat files (*.SBT *.sbt)"}},
        {"MPEG Audio Layer 3 (*.MP3)|*.MP3|Windows Media Audio (*.WMA)|*.WMA|RIFF Waveform (*.WAV)|*.WAV",
         {"MPEG Audio Layer 3 (*.MP3 *.mp3)", "Windows Media Audio (*.WMA *.wma)", "RIFF Waveform (*.WAV *.wav)"}},
        // A pattern in mixed case keeps its own spelling beside the two plain ones.
        {"Songs|*.Kar;*.mid", {"Songs (*.Kar *.KAR *.kar *.mid *.MID)"}},
        // A description without a pattern after it is no choice.
        {"Dangling description", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(qtNameFilters(QString::fromLatin1(c.filter)), c.expected) << c.filter;
}

TEST(CodePageText, ShowsAndStoresEveryScriptAsItIs) {
    // CR LF stays two characters; the euro sign and a C1 control as a Windows-1252 file gives them.
    EXPECT_EQ(shownText("Hel\r\n\xE2\x82\xAC\xC2\x81\xC3\xA4"), QString::fromUtf8("Hel\r\n\u20AC\u0081\u00E4"));
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
    const std::string everyCharacter = syllabeat::lyrics::toUtf8(everyByte);
    const std::string texts[] = {everyCharacter, "\xD0\x9C\xD0\xB8\xD1\x80",   // Мир
                                 "\xE4\xBD\x9C\xE6\x9B\xB2 \xF0\x9F\x8E\xA4",  // 作曲 🎤
                                 "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"};          // שלום
    for (const std::string& text : texts) {
        const syllabeat::lyrics::Result<std::string> stored = storedText(shownText(text));
        ASSERT_TRUE(stored.ok()) << stored.error();
        EXPECT_EQ(stored.value(), text);
    }
    EXPECT_EQ(shownText(everyCharacter).size(), 256);
}

TEST(CodePageText, RefusesHalfACharacterAndNamesIt) {
    QString half = QStringLiteral("Sun ");
    half.append(QChar(0xD83C));  // the first half of 🎤 alone
    const syllabeat::lyrics::Result<std::string> stored = storedText(half);
    ASSERT_FALSE(stored.ok());
    EXPECT_NE(stored.error().find("U+D83C"), std::string::npos) << stored.error();
}

}  // namespace
