// What each export writes for a small song, byte for byte, and which songs it refuses.
#include <gtest/gtest.h>

#include "test_support.h"

namespace syllabeat::interchange {
namespace {

// The lyrics file's example: Hel at 800 ms, lo and a line end at 950 ms.
Song exampleSong() {
    Song song;
    song.header = {"MP3", "Sun", "2005", "Band", "Me"};
    song.audio = "/songs/demo.mp3";
    song.syllables = {timedSyllable("Hel", 800), timedSyllable("lo\r\n", 950)};
    return song;
}

TEST(Export, WritesEachFormatOfTheExampleSong) {
    struct Case {
        Format format;
        std::string expected;
    };
    const Case cases[] = {
        {Format::Lrc, "[ti:Sun]\n[ar:Band]\n[by:Me]\n[00:00.80]Hello\n"},
        {Format::EnhancedLrc, "[ti:Sun]\n[ar:Band]\n[by:Me]\n[00:00.80]<00:00.80>Hel<00:00.95>lo\n"},
        {Format::UltraStar,
         "#VERSION:1.0.0\n#ENCODING:UTF8\n#TITLE:Sun\n#ARTIST:Band\n#YEAR:2005\n#CREATOR:Me\n#MP3:demo.mp3\n"
         "#BPM:300\n#GAP:800\n"
         ": 0 3 0 Hel\n: 3 20 0 lo\nE\n"},
        {Format::Json,
         R"({"audio":"/songs/demo.mp3","author":"Band","cyear":"2005","endedBeforeSongname":false,)"
         R"("records":[{"text":"Hel","time":800},{"text":"lo\r\n","time":950}],"songname":"Sun","tag":"MP3",)"
         R"("writer":"Me"})"
         "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(formatName(c.format)));
        const Result<std::string> text = exportText(exampleSong(), c.format);
        ASSERT_TRUE(text.ok()) << text.error();
        EXPECT_EQ(text.value(), c.expected);
    }
}

TEST(Export, AssHasTheSectionsAndOneKaraokeDialogueLine) {
    const Result<std::string> ass = exportText(exampleSong(), Format::Ass);
    ASSERT_TRUE(ass.ok()) << ass.error();
    EXPECT_TRUE(ass->starts_with("[Script Info]\n"));
    EXPECT_NE(ass->find("\nTitle: Sun\nOriginal Script: Me\nScriptType: v4.00+\n"), std::string::npos);
    EXPECT_NE(ass->find("\nStyle: Default,Arial,48,&H0000FFFF,&H00FFFFFF,"), std::string::npos);
    // The last syllable lasts 2 s when no line follows it.
    EXPECT_TRUE(
        ass->ends_with("\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
                       "Effect, Text\nDialogue: 0,0:00:00.80,0:00:02.95,Default,,0,0,0,,{\\k15}Hel{\\k200}lo\n"))
        << ass.value();
}

TEST(Export, AssLineEndsAtTheNextLineAndKeepsTagCharactersAsText) {
    Song song;
    song.syllables = {timedSyllable("a\\nb ", 1000), timedSyllable("{c}\r\n", 1500), timedSyllable("next\r\n", 2100)};
    const Result<std::string> ass = exportText(song, Format::Ass);
    ASSERT_TRUE(ass.ok()) << ass.error();
    EXPECT_NE(ass->find("Dialogue: 0,0:00:01.00,0:00:02.10,Default,,0,0,0,,{\\k50}a\\\u2060nb {\\k60}\\{c\\}\n"),
              std::string::npos)
        << ass.value();
    EXPECT_NE(ass->find("Dialogue: 0,0:00:02.10,0:00:04.10,Default,,0,0,0,,{\\k200}next\n"), std::string::npos);
}

TEST(Export, LrcWritesEmptyLinesForParagraphsAndSplitsInnerLineEnds) {
    Song song;
    song.syllables = {timedSyllable("One\r\n\r\n", 1000), timedSyllable("Two\r\nThree", 2000), timedSyllable("", 2500),
                      timedSyllable(" four", 3000)};
    const Result<std::string> lrc = exportText(song, Format::EnhancedLrc);
    ASSERT_TRUE(lrc.ok()) << lrc.error();
    EXPECT_EQ(lrc.value(),
              "[00:01.00]<00:01.00>One\n\n[00:02.00]<00:02.00>Two\n"
              "[00:02.00]<00:02.00>Three<00:03.00> four\n");
}

// The header field holds "copyright or year"; UltraStar's #YEAR holds a year only.
TEST(Export, UltraStarWritesOnlyAYearAsYearAndACopyrightAsAComment) {
    const std::pair<const char*, const char*> cases[] = {
        {"2005", "#YEAR:2005\n"},
        {" 1999 ", "#YEAR:1999\n"},
        {"(c) 2005 Sun Records", "#COMMENT:(c) 2005 Sun Records\n"},
        {"19999", "#COMMENT:19999\n"},
        {"\xC2\xA9 2005", "#COMMENT:\xC2\xA9 2005\n"},
        {"", ""},
    };
    for (const auto& [cyear, line] : cases) {
        SCOPED_TRACE(cyear);
        Song song = exampleSong();
        song.header.CYear = cyear;
        const Result<std::string> text = exportText(song, Format::UltraStar);
        ASSERT_TRUE(text.ok()) << text.error();
        EXPECT_NE(text->find("\n#ARTIST:Band\n" + std::string(line) + "#CREATOR:Me\n"), std::string::npos) << *text;
    }
}

// UltraStar's "~" holds the vowel of the note before; the formats without notes show the
// syllable once, lasting until the next one.
TEST(Export, HeldNotesJoinTheirSyllableExceptInUltraStar) {
    Song song;
    song.syllables = {timedSyllable("Lo", 0),       timedSyllable("~", 300),        timedSyllable("ve", 600),
                      timedSyllable("~ ", 900),     timedSyllable("you\r\n", 1200), timedSyllable("~\r\n", 1500),
                      timedSyllable("Tilde~", 2000)};
    struct Case {
        Format format;
        std::string part;
    };
    const Case cases[] = {
        {Format::Lrc, "[00:00.00]Love you\n[00:02.00]Tilde~\n"},
        {Format::EnhancedLrc, "[00:00.00]<00:00.00>Lo<00:00.60>ve <00:01.20>you\n[00:02.00]<00:02.00>Tilde~\n"},
        {Format::Ass, ",,{\\k60}Lo{\\k60}ve {\\k80}you\n"},
        {Format::UltraStar, "\n: 0 6 0 Lo\n: 6 6 0 ~\n: 12 6 0 ve\n: 18 6 0 ~ \n: 24 6 0 you\n- 30\n: 30 10 0 ~\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(formatName(c.format)));
        const Result<std::string> text = exportText(song, c.format);
        ASSERT_TRUE(text.ok()) << text.error();
        EXPECT_NE(text->find(c.part), std::string::npos) << *text;
    }
}

TEST(Export, TimedFormatsRefuseSongsTheyCannotTime) {
    struct Case {
        const char* name;
        Syllable second;
        std::string messagePart;
    };
    const Case cases[] = {
        {"untimed", Syllable{"lo", lyrics::SlotValue()}, "Syllable 2 (\"lo\") has no time"},
        {"unparsable text", Syllable{"lo", lyrics::SlotValue::fromText("soon")}, "has the time \"soon\", which is not"},
        {"before the start", timedSyllable("lo", -5), "has a time before the start (-5 ms)"},
        {"backwards", timedSyllable("lo\r\n", 700), "is timed at 00:00.70, before the syllable ahead of it (00:00.80)"},
    };
    for (const Format format : {Format::Lrc, Format::EnhancedLrc, Format::UltraStar, Format::Ass}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(formatName(format)) + ": " + c.name);
            Song song = exampleSong();
            song.syllables[1] = c.second;
            const Result<std::string> text = exportText(song, format);
            ASSERT_FALSE(text.ok());
            EXPECT_NE(text.error().find(c.messagePart), std::string::npos) << text.error();
        }
    }
}

TEST(Export, TypedTimeTextCountsAsItsNumber) {
    Song song = exampleSong();
    song.syllables[1].time = lyrics::SlotValue::fromText("950");
    const Result<std::string> lrc = exportText(song, Format::EnhancedLrc);
    ASSERT_TRUE(lrc.ok()) << lrc.error();
    EXPECT_NE(lrc->find("<00:00.95>lo"), std::string::npos);
}

TEST(Export, JsonKeepsEveryCellKind) {
    Song song;
    song.syllables = {Syllable{"a", lyrics::SlotValue::fromText("1500")}, Syllable{"b", lyrics::SlotValue()},
                      timedSyllable("c", 12.5), timedSyllable("\xC3\xA9", -3)};
    const Result<std::string> json = exportText(song, Format::Json);
    ASSERT_TRUE(json.ok());
    EXPECT_NE(json->find(R"("records":[{"text":"a","time":"1500"},{"text":"b","time":null},)"
                         R"({"text":"c","time":12.5},{"text":")"
                         "\xC3\xA9"
                         R"(","time":-3}])"),
              std::string::npos)
        << json.value();
}

TEST(Export, RefusesFormatsThatAreNotTextExports) {
    for (const Format format : {Format::Sbt, Format::Midi, Format::Unknown}) {
        EXPECT_FALSE(exportText(exampleSong(), format).ok());
    }
}

}  // namespace
}  // namespace syllabeat::interchange
