// Input that cannot be imported gives a message that says why; input that can be partly
// imported gives the part and says what was left out; nothing crashes or reads past the end.
#include <gtest/gtest.h>

#include <cstdint>

#include "test_support.h"

namespace syllabeat::interchange {
namespace {

struct RefusedCase {
    std::string fixture;
    Format format;
    std::vector<std::string> messageParts;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.fixture; }

class RefusedFixture : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFixture, SaysWhyAndImportsNothing) {
    const RefusedCase& c = GetParam();
    const Result<Song> song = importText(testing::fixtureBytes(c.fixture), c.format);
    ASSERT_FALSE(song.ok());
    for (const std::string& part : c.messageParts) {
        EXPECT_NE(song.error().find(part), std::string::npos) << "\"" << part << "\" not in: " << song.error();
    }
}

const RefusedCase kRefused[] = {
    {"lrc_no_timed_lines.lrc", Format::Lrc, {"no timed lyrics lines"}},
    {"ultrastar_encoding_undefined_byte.txt", Format::UltraStar, {"Line 6: the byte 0x81 is no character of"}},
    {"lrc_utf16le_cut_off.lrc", Format::Lrc, {"Line 2: ", "UTF-16", "damaged"}},

    {"ultrastar_no_bpm.txt", Format::UltraStar, {"no #BPM line"}},
    {"midi_no_text.mid", Format::Midi, {"has no lyrics"}},
    {"midi_data_byte_without_status.mid", Format::Midi, {"has no lyrics"}},
    {"midi_smpte_unknown_rate.mid", Format::Midi, {"SMPTE", "23 frames"}},
    {"json_wrong_shape.json", Format::Json, {"\"records\" must be an array"}},
    {"lrc_offset_tag.lrc", Format::Midi, {"not a MIDI file"}},
    {"lrc_offset_tag.lrc", Format::Json, {"not valid JSON"}},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, RefusedFixture, ::testing::ValuesIn(kRefused), [](const auto& testInfo) {
    return testing::caseName(testInfo.param.fixture) + "As" + std::string(formatName(testInfo.param.format));
});

struct TextCase {
    const char* name;
    std::string text;
    Format format;
    std::string messagePart;
};

TEST(ImportRefuses, GarbledTextInput) {
    const TextCase cases[] = {
        {"ultrastar bpm zero", "#BPM:0\n: 0 1 0 a\nE\n", Format::UltraStar, "#BPM \"0\" is not a positive number"},
        {"ultrastar bpm word", "#BPM:fast\n: 0 1 0 a\nE\n", Format::UltraStar, "is not a positive number"},
        {"ultrastar gap word", "#BPM:300\n#GAP:soon\n: 0 1 0 a\nE\n", Format::UltraStar, "#GAP \"soon\""},
        {"ultrastar no notes", "#BPM:300\nE\n", Format::UltraStar, "has no notes"},
        {"midi header cut", std::string("MThd\0\0\0\6\0\0", 10), Format::Midi, "its header is cut short"},
        {"midi header length", std::string("MThd\0\0\0\x60\0\0\0\1\1\xE0", 14), Format::Midi,
         "its header is cut short"},
        {"midi zero division", std::string("MThd\0\0\0\6\0\0\0\1\0\0", 14), Format::Midi,
         "its header divides a beat into 0 ticks"},
        {"ass import", "[Script Info]\n", Format::Ass, "not imported"},
        {"unknown", "x", Format::Unknown, "not known"},
        {"json not object", "[1,2]", Format::Json, "must be an object"},
        {"json time kind", R"({"records":[{"text":"a","time":true}]})", Format::Json, "\"time\" must be a number"},
        {"sbt cut in songname", "MP3Sun", Format::Sbt, "ends before its song name"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Song> song = importText(c.text, c.format);
        ASSERT_FALSE(song.ok());
        EXPECT_NE(song.error().find(c.messagePart), std::string::npos) << song.error();
    }
}

TEST(ImportReports, WhatItLeftOutAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::string text;
        Format format;
        std::size_t syllables;
        std::string warningPart;
    };
    const Case cases[] = {
        {"word tags and two line times", "[00:01.00][00:09.00]<00:01.00>a<00:01.50>b\n", Format::EnhancedLrc, 2,
         "Line 1 has word times and more than one line time"},
        {"offset not a number", "[offset:soon]\n[00:01.00]a\n", Format::Lrc, 1, "the offset \"soon\""},
        {"ultrastar header without colon", "#BPM:300\n#NOCOLON\n: 0 1 0 a\nE\n", Format::UltraStar, 1,
         "Line 2: \"#NOCOLON\" is not a #KEY:VALUE line"},
        {"ultrastar unknown line", "#BPM:300\n: 0 1 0 a\n? 3 1 0 b\nE\n", Format::UltraStar, 1,
         "Line 3: \"? 3 1 0 b\" is neither a note nor a line break"},
        {"ultrastar note far beyond any song", "#BPM:300\n: 0 1 0 a\n: 99999999999 1 0 b\nE\n", Format::UltraStar, 1,
         "lies beyond any song's length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Song> song = importText(c.text, c.format);
        ASSERT_TRUE(song.ok()) << song.error();
        EXPECT_EQ(song->syllables.size(), c.syllables);
        EXPECT_TRUE(testing::hasWarning(*song, c.warningPart)) << ::testing::PrintToString(song->warnings);
    }
}

TEST(ImportReports, AtMostFiftyWarningsAndCountsTheRest) {
    std::string text = "[00:01.00]kept\n";
    for (int i = 0; i < 200; ++i) {
        text += "garbage line\n";
    }
    const Result<Song> song = importText(text, Format::Lrc);
    ASSERT_TRUE(song.ok()) << song.error();
    ASSERT_EQ(song->warnings.size(), 51u);
    EXPECT_EQ(song->warnings.back(), "... and 150 more problems like these.");
}

TEST(ImportReports, KeepsTheFirstTenThousandSyllables) {
    std::string text;
    for (int i = 0; i < 10003; ++i) {
        text += "[" + std::to_string(i / 6000) + ":" + std::to_string(10 + (i / 100) % 50) + ".00]x\n";
    }
    const Result<Song> song = importText(text, Format::Lrc);
    ASSERT_TRUE(song.ok()) << song.error();
    EXPECT_EQ(song->syllables.size(), 10000u);
    EXPECT_TRUE(testing::hasWarning(*song, "holds 10003 syllables; a lyrics file holds at most 10000"));
}

// JSON records are not built syllable by syllable, so the import itself must keep the limit.
TEST(ImportReports, KeepsTheFirstTenThousandJsonRecords) {
    std::string text = R"({"records":[)";
    for (int i = 0; i < 10003; ++i) {
        text += std::string(i == 0 ? "" : ",") + R"({"text":"x","time":)" + std::to_string(i) + "}";
    }
    text += "]}";
    const Result<Song> song = importText(text, Format::Json);
    ASSERT_TRUE(song.ok()) << song.error();
    ASSERT_EQ(song->syllables.size(), 10000u);
    EXPECT_EQ(song->syllables.back(), timedSyllable("x", 9999));
    EXPECT_EQ(song->warnings, std::vector<std::string>{
                                  "The file holds 10003 syllables; a lyrics file holds at most 10000, so the first "
                                  "10000 were kept."});
}

// One line with very many time tags must not make a copy of its text for each of them.
TEST(ImportReports, ALineRepeatedPastTheLimitKeepsTenThousand) {
    std::string text;
    for (int i = 0; i < 30000; ++i) {
        text += "[00:01.00]";
    }
    text += std::string(1000, 'x') + "\n";
    const Result<Song> song = importText(text, Format::Lrc);
    ASSERT_TRUE(song.ok()) << song.error();
    EXPECT_EQ(song->syllables.size(), 10000u);
    EXPECT_TRUE(testing::hasWarning(*song, "holds 30000 syllables"));
}

// Every prefix of a good file is a truncated file; each must import or be refused cleanly.
TEST(ImportSurvives, EveryTruncationOfAKaraokeMidi) {
    const std::string whole = testing::fixtureBytes("kar_type1_slash_backslash.kar");
    std::size_t imported = 0;
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const Result<Song> song = importText(std::string_view(whole).substr(0, length), Format::Midi);
        if (song.ok()) {
            ++imported;
            EXPECT_FALSE(song->syllables.empty());
            if (length < whole.size()) {
                EXPECT_FALSE(song->warnings.empty()) << "length " << length;
            }
        } else {
            EXPECT_FALSE(song.error().empty());
        }
    }
    EXPECT_GT(imported, 0u);
}

// Bytes flipped at random in each format's fixture: never a crash, always a result.
TEST(ImportSurvives, FlippedBytesInEveryFormat) {
    const std::pair<const char*, Format> fixtures[] = {
        {"lrc_line_without_word_tags.lrc", Format::Lrc}, {"ultrastar_gap_and_line_break.txt", Format::UltraStar},
        {"kar_type0_slash_backslash.kar", Format::Midi}, {"midi_tempo_change_mid_song.mid", Format::Midi},
        {"json_tool_shape.json", Format::Json},          {"demo_like_song.sbt", Format::Sbt},
    };
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (const auto& [name, format] : fixtures) {
        const std::string intact = testing::fixtureBytes(name);
        for (int round = 0; round < 300; ++round) {
            std::string bytes = intact;
            for (int flips = 1 + int(next() % 4); flips > 0; --flips) {
                bytes[next() % bytes.size()] = char(next() & 0xFF);
            }
            const Result<Song> song = importText(bytes, format);
            if (song.ok() && format != Format::Json && format != Format::Sbt) {
                // What an importer gives is always timed in order, so it exports.
                EXPECT_TRUE(exportText(*song, Format::EnhancedLrc).ok()) << name << " round " << round;
            }
        }
    }
}

}  // namespace
}  // namespace syllabeat::interchange
