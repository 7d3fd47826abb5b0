// Each fixture imported: its header, its syllables with their times, and what was reported.
#include <gtest/gtest.h>

#include "test_support.h"

namespace syllabeat::interchange {
namespace {

using testing::Expected;

// Runs good and slightly faulty fixtures through the importers and compares the resulting song
// with a table: header, audio name, syllables with times, and warnings. The rows of ImportCase
// feed one parameterised test that calls importText without further options. Later tests pass
// ImportOptions to choose a part of a duet, or look closer at JSON values and at header keys in
// mixed case. The last ones call importFile, which knows the path as well as the bytes and can
// therefore work out the audio file and the tag from it.
struct ImportCase {
    std::string fixture;
    Format format;
    lyrics::LyricsHeader header;  // Tag, Songname, CYear, Author, Writer
    std::string audio;
    std::vector<Expected> syllables;
    std::vector<std::string> warnings;  // a part of each warning expected, in any order
};

// Keeps a failure report to the fixture's name instead of a dump of the struct's bytes; gtest
// looks for it in the namespace of ImportCase.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.fixture; }

class ImportFixture : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ImportFixture, GivesHeaderSyllablesAndWarnings) {
    const ImportCase& c = GetParam();
    const Result<Song> song = importText(testing::fixtureBytes(c.fixture), c.format);
    ASSERT_TRUE(song.ok()) << song.error();
    EXPECT_EQ(song->header, c.header);
    EXPECT_EQ(song->audio, c.audio);
    testing::expectSyllables(song->syllables, c.syllables);
    // The count catches warnings nobody expected, which the search for parts below would let
    // through. For a row without warnings it is the whole check.
    EXPECT_EQ(song->warnings.size(), c.warnings.size()) << ::testing::PrintToString(song->warnings);
    for (const std::string& part : c.warnings) {
        EXPECT_TRUE(testing::hasWarning(*song, part))
            << "no warning with \"" << part << "\" in " << ::testing::PrintToString(song->warnings);
    }
}

const ImportCase kCases[] = {
    {"lrc_line_without_word_tags.lrc",
     Format::EnhancedLrc,
     {"", "Sun", "", "Band", "Me"},
     "",
     {{"Hel", 800},
      {"lo ", 950},
      {"world\r\n", 1200},
      {"A line without word tags\r\n", 2000},
      {"Spaced ", 3000},
      {"words\r\n", 3500}},
     {}},
    // A positive offset makes the lyrics come sooner: time = tag - offset.
    {"lrc_offset_tag.lrc",
     Format::Lrc,
     {"", "Offset", "", "", ""},
     "",
     {{"First line\r\n", 500}, {"Second line\r\n", 2000}},
     {}},
    {"lrc_offset_negative.lrc", Format::Lrc, {}, "", {{"Late", 1250}, {"ter\r\n", 1750}}, {}},
    {"lrc_offset_before_start.lrc",
     Format::Lrc,
     {},
     "",
     {{"Too early\r\n", 0}, {"In time\r\n", 500}},
     {"moved to 00:00.00"}},
    {"lrc_repeated_line_tags.lrc",
     Format::Lrc,
     {},
     "",
     {{"Chorus\r\n", 1000}, {"Verse\r\n", 3000}, {"Chorus\r\n", 5000}},
     {}},
    {"lrc_blank_line_paragraph.lrc",
     Format::Lrc,
     {"", "Paragraphs", "", "", ""},
     "",
     {{"One\r\n\r\n", 1000}, {"Two\r\n\r\n", 2000}, {"Three\r\n", 4000}},
     {}},
    {"lrc_times_backwards.lrc",
     Format::Lrc,
     {},
     "",
     {{"First\r\n", 1000}, {"Second\r\n", 5000}, {"Back", 8000}, {"wards\r\n", 8000}},
     {"sorted by time", "Line 3: the time 00:07.50 comes before"}},
    {"lrc_garbled_tags.lrc",
     Format::Lrc,
     {"", "Garbled", "", "", ""},
     "",
     {{"good\r\n", 2000}, {"word\r\n", 3000}},
     {"Line 2: \"[00:1x.00]\" is not a time tag", "Line 4 has no time tag", "Line 5: \"<00:0y>\"",
      "Line 6 has no time tag"}},
    {"lrc_fraction_forms.lrc",
     Format::Lrc,
     {},
     "",
     {{"Whole\r\n", 1000},
      {"Tenth\r\n", 2500},
      {"Hundredth\r\n", 3250},
      {"Thousandth\r\n", 4125},
      {"Colon\r\n", 5500},
      {"Late\r\n", 6000000}},
     {}},
    {"lrc_windows_1252_bytes.lrc",
     Format::Lrc,
     {"", "Caf\xC3\xA9", "", "", ""},
     "",
     {{"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
       "e\r\n",
       1000}},
     {"not UTF-8"}},
    {"ultrastar_gap_and_line_break.txt",
     Format::UltraStar,
     {"MP3", "Sun", "2005", "Band", "Me"},
     "sun.mp3",
     {{"Hel", 800}, {"lo ", 950}, {"world\r\n", 1100}, {"Se", 1500}, {"cond\r\n", 1600}},
     {}},
    // #AUDIO wins over #MP3; BPM and GAP with a decimal comma; a UTF-8 byte-order mark.
    {"ultrastar_decimal_comma_bpm.txt",
     Format::UltraStar,
     {"OGG", "Comma", "", "", ""},
     "comma.ogg",
     {{"One ", 1001}, {"two\r\n", 1385}},
     {}},
    {"ultrastar_relative.txt",
     Format::UltraStar,
     {"", "Relative", "", "", ""},
     "",
     {{"A", 0}, {"b\r\n", 240}, {"C", 600}, {"d\r\n", 840}},
     {}},
    {"ultrastar_duet.txt",
     Format::UltraStar,
     {"", "Duet", "", "", ""},
     "",
     {{"Me ", 0}, {"first\r\n", 200}},
     {"The file is a duet (parts 1 and 2); only part 1 was imported."}},
    {"ultrastar_notes_backwards.txt",
     Format::UltraStar,
     {"", "Back", "", "", ""},
     "",
     {{"Late", 500}, {"early\r\n", 500}},
     {"Line 5: the note at beat 4 comes before", "Line 6: \": x 2 0 bad\""}},
    {"ultrastar_cut_off.txt",
     Format::UltraStar,
     {"", "Cut", "", "", ""},
     "",
     {{"Half", 0}, {"way\r\n", 200}},
     {"no \"E\" line"}},
    {"ultrastar_windows_1252.txt",
     Format::UltraStar,
     {"", "Caf\xC3\xA9", "", "", ""},
     "",
     {{"Cr\xC3\xA8me\r\n", 0}},
     {}},
    // A byte-order mark names UTF-16 text; the UTF-16 of other Windows programs.
    {"lrc_utf16le_bom.lrc",
     Format::Lrc,
     {"", "Caf\xC3\xA9", "", "S\xC3\xA5nger", ""},
     "",
     {{"D\xC3\xA5rlig\r\n", 1000}, {"v\xC3\xA6r\r\n", 2500}},
     {}},
    {"ultrastar_utf16le_bom.txt",
     Format::UltraStar,
     {"MP3", "V\xC3\xA6r", "", "S\xC3\xA5nger", ""},
     "v\xc3\xa6r.mp3",
     {{"D\xC3\xA5r", 1000}, {"lig\r\n", 1150}, {"v\xC3\xA6r\r\n", 1600}},
     {}},
    {"ultrastar_utf16be_bom.txt",
     Format::UltraStar,
     {"MP3", "V\xC3\xA6r", "", "S\xC3\xA5nger", ""},
     "v\xc3\xa6r.mp3",
     {{"D\xC3\xA5r", 1000}, {"lig\r\n", 1150}, {"v\xC3\xA6r\r\n", 1600}},
     {}},
    // #ENCODING names the code page of the notes and the header.
    {"ultrastar_encoding_cp865.txt",
     Format::UltraStar,
     {"", "D\xC3\xA5rlig v\xC3\xA6r", "", "S\xC3\xB8nner", ""},
     "",
     {{"d\xC3\xA5r", 0}, {"lig ", 100}, {"v\xC3\xA6r\r\n", 200}},
     {}},
    {"ultrastar_encoding_iso_8859_15.txt",
     Format::UltraStar,
     {"", "Un \xC3\xA9t\xC3\xA9", "", "", ""},
     "",
     {{"Un ", 0}, {"\xC3\xA9t\xC3\xA9 5\xE2\x82\xAC\r\n", 100}},
     {}},
    {"ultrastar_encoding_unknown.txt",
     Format::UltraStar,
     {"", "Odd", "", "", ""},
     "",
     {{"Qa", 0}, {"pla\r\n", 100}},
     {"Line 2: the encoding \"KLINGON-9\" is not one this program knows; the file was read as UTF-8."}},
    {"ultrastar_encoding_utf8_not_utf8.txt",
     Format::UltraStar,
     {"", "Caf\xC3\xA9", "", "", ""},
     "",
     {{"Cr\xC3\xA8me\r\n", 0}},
     {"Line 2: the file says it is UTF-8, but it is not; it was read as Windows-1252."}},
    // Characters outside Windows-1252 are kept as they are written: compatibility forms
    // (full-width, typographic spaces, a letter and its combining accent) and other scripts.
    {"ultrastar_full_width_exclamation.txt",
     Format::UltraStar,
     {"", "Hey", "", "", ""},
     "",
     {{"Hey\xef\xbc\x81 ", 0}, {"you\r\n", 100}},
     {}},
    {"lrc_full_width_exclamation.lrc",
     Format::Lrc,
     {"", "Loud\xef\xbc\x81", "", "", ""},
     "",
     {{"Hey\xef\xbc\x81 you\xef\xbc\x81\r\n", 1000},
      {"Go\xe2\x80\x83now\xef\xbc\x81\r\n", 2000},
      {"Cafe\xcc\x81 \xC2\xBD\r\n", 3000}},
     {}},
    {"lrc_character_outside_code_page.lrc",
     Format::Lrc,
     {"", "Sun", "", "", ""},
     "",
     {{"Hello\r\n", 1000}, {"\xE6\x97\xA5\xE6\x9C\xAC\r\n", 2000}},
     {}},
    {"ultrastar_japanese_after_full_width.txt",
     Format::UltraStar,
     {"", "Song", "", "", ""},
     "",
     {{"\xEF\xBC\xA8\xEF\xBD\x89", 0}, {"\xE6\x97\xA5\xE6\x9C\xAC\r\n", 100}},
     {}},
    // A Central European letter is read as itself, not as the Western one its byte would be.
    {"ultrastar_encoding_cp1250.txt",
     Format::UltraStar,
     {"", "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88", "", "", ""},
     "",
     {{"\xC5\xBDlu", 0}, {"\xC5\xA5ou\xC4\x8D\r\n", 100}},
     {}},
    {"midi_utf8_outside_code_page.mid",
     Format::Midi,
     {"MID", "", "", "", ""},
     "",
     {{"Caf\xC3\xA9 ", 0}, {"\xE6\x97\xA5\r\n", 500}},
     {}},
    {"json_character_outside_code_page.json",
     Format::Json,
     {"", "Sun", "", "", ""},
     "",
     {{"ok", 1}, {"\xE6\x97\xA5", 2}},
     {}},
    {"kar_type0_slash_backslash.kar",
     Format::Midi,
     {"MID", "Sun Song", "2005", "Band", ""},
     "",
     {{"Hel", 500},
      {"lo ", 1000},
      {"world\r\n", 1500},
      {"Sec", 2000},
      {"ond\r\n\r\n", 2500},
      {"New ", 3000},
      {"para\r\n", 3500}},
     {}},
    {"kar_type1_slash_backslash.kar",
     Format::Midi,
     {"MID", "Sun Song", "2005", "Band", ""},
     "",
     {{"Hel", 500},
      {"lo ", 1000},
      {"world\r\n", 1500},
      {"Sec", 2000},
      {"ond\r\n\r\n", 2500},
      {"New ", 3000},
      {"para\r\n", 3500}},
     {"Track 2 also has 1 text events"}},
    {"midi_tempo_change_mid_song.mid",
     Format::Midi,
     {"MID", "", "", "", ""},
     "",
     {{"One ", 0}, {"two ", 500}, {"three\r\n", 1000}, {"four ", 1250}, {"five ", 1500}, {"six\r\n", 2500}},
     {}},
    {"midi_smpte_division.mid", Format::Midi, {"MID", "", "", "", ""}, "", {{"Tick", 100}, {"tock\r\n", 250}}, {}},
    {"midi_truncated_chunk.mid",
     Format::Midi,
     {"MID", "Cut", "", "", ""},
     "",
     {{"One ", 500}, {"two\r\n", 1000}},
     {"Track 1 breaks off at 1.0 s (the file is cut off inside it); the rest of the track was left out."}},
    {"demo_like_song.sbt",
     Format::Sbt,
     {"MP3", "Little Star", "1806", "Jane Taylor", "Syllabeat"},
     "",
     {{"Twin", 2400},      {"kle ", 3000},          {"twin", 3600},      {"kle ", 4200},
      {"lit", 4800},       {"tle ", 5400},          {"star,\r\n", 6000}, {"How ", 7200},
      {"I ", 7800},        {"won", 8400},           {"der ", 9000},      {"what ", 9600},
      {"you ", 10200},     {"are!\r\n\r\n", 10800}, {"Up ", 12000},      {"a", 12600},
      {"bove ", 13200},    {"the ", 13800},         {"world ", 14400},   {"so ", 15000},
      {"high,\r\n", 15600}},
     {}},
};

// The fixture's name is enough to name a test as long as each fixture has a single row; a second
// row for the same one would give two tests the same name, which gtest rejects.
INSTANTIATE_TEST_SUITE_P(Fixtures, ImportFixture, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return testing::caseName(testInfo.param.fixture); });

struct PartCase {
    const char* name;
    std::string fixture;
    Format format;
    // Left unset, a duet gives part 1 and a warning that the other was left out. A number asks for
    // that part and gives no such warning, and kAllParts merges the parts.
    std::optional<int> part;
    std::vector<Expected> syllables;  // empty: refused
    std::string warningOrRefusal;     // "" for none
};

TEST(ImportParts, GivesTheChosenSingersPartOrBothInTimeOrder) {
    // Shared by the first two cases: choosing part 1 and choosing nothing give the same syllables,
    // and the warning is the sole difference.
    const std::vector<Expected> first = {{"I ", 0}, {"sing\r\n", 100}, {"Both ", 1000}, {"now\r\n", 1100}};
    const PartCase cases[] = {
        {"first part unless told", "ultrastar_duet_shared_line.txt", Format::UltraStar, std::nullopt, first,
         "The file is a duet (parts 1 and 2); only part 1 was imported."},
        {"part 1", "ultrastar_duet_shared_line.txt", Format::UltraStar, 1, first, ""},
        {"part 2",
         "ultrastar_duet_shared_line.txt",
         Format::UltraStar,
         2,
         {{"You ", 500}, {"too\r\n", 600}, {"Both ", 1000}, {"now\r\n", 1100}},
         ""},
        // The line both sing at the same beats is taken once.
        {"both merged",
         "ultrastar_duet_shared_line.txt",
         Format::UltraStar,
         kAllParts,
         {{"I ", 0}, {"sing\r\n", 100}, {"You ", 500}, {"too\r\n", 600}, {"Both ", 1000}, {"now\r\n", 1100}},
         ""},
        // A line that starts between the notes of the one ahead of it: the notes go in time
        // order, each at its own time, a line for each singer's stretch.
        {"overlapping lines merged",
         "ultrastar_duet.txt",
         Format::UltraStar,
         kAllParts,
         {{"Me\r\n", 0}, {"You\r\n", 100}, {"first\r\n", 200}},
         ""},
        // Only the last note still sounds when the other singer comes in: both lines stay whole.
        {"a held note overlapped",
         "ultrastar_duet_held_note.txt",
         Format::UltraStar,
         kAllParts,
         {{"Hold ", 0}, {"on\r\n", 200}, {"Me ", 300}, {"too\r\n", 400}},
         ""},
        {"a part the duet lacks",
         "ultrastar_duet_shared_line.txt",
         Format::UltraStar,
         3,
         {},
         "The duet has no part 3; its parts are 1 and 2."},
        {"a solo song's part 2",
         "ultrastar_gap_and_line_break.txt",
         Format::UltraStar,
         2,
         {},
         "The file is not a duet; it has no part 2."},
        // Notes of one part only, after a "P" line: no duet, nothing left out.
        {"one part marked", "ultrastar_one_part_marked.txt", Format::UltraStar, std::nullopt, {{"Solo\r\n", 0}}, ""},
        {"one part marked, part 2",
         "ultrastar_one_part_marked.txt",
         Format::UltraStar,
         2,
         {},
         "The file is not a duet; it has no part 2."},
        {"parts without notes",
         "ultrastar_parts_without_notes.txt",
         Format::UltraStar,
         kAllParts,
         {},
         "The UltraStar file has no notes."},
        {"an LRC file's part 2", "lrc_offset_tag.lrc", Format::Lrc, 2, {}, "The file is not a duet; it has no part 2."},
        {"a solo song's part 1",
         "lrc_offset_tag.lrc",
         Format::Lrc,
         1,
         {{"First line\r\n", 500}, {"Second line\r\n", 2000}},
         ""},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Song> song = importText(testing::fixtureBytes(c.fixture), c.format, ImportOptions{c.part});
        // An empty list marks a case that must be refused, and its message is compared whole. As a
        // result this table cannot describe a song that imports with no syllables.
        if (c.syllables.empty()) {
            ASSERT_FALSE(song.ok());
            EXPECT_EQ(song.error(), c.warningOrRefusal);
            continue;
        }
        ASSERT_TRUE(song.ok()) << song.error();
        testing::expectSyllables(song->syllables, c.syllables);
        // Compares the complete list, so a case with an empty text also proves that there was no
        // warning at all.
        EXPECT_EQ(song->warnings, c.warningOrRefusal.empty() ? std::vector<std::string>{}
                                                             : std::vector<std::string>{c.warningOrRefusal});
        // Whether the fixture is a duet is read from its name. A new UltraStar fixture with notes
        // for parts 1 and 2 needs "duet" in its name, and one without them must not have it, or
        // the expected parts will be wrong.
        const bool duet = c.format == Format::UltraStar && c.fixture.find("duet") != std::string::npos;
        // The song lists both parts even when just one was imported, so a caller can learn from
        // any import of a duet what else there is to choose.
        EXPECT_EQ(song->parts, duet ? std::vector<int>({1, 2}) : std::vector<int>());
    }
}

// Every part merged: which singer sings each syllable, 0 for a line both sing alike; a part
// taken alone, or a song for one singer, says none.
TEST(ImportParts, EverySyllableOfAMergedDuetSaysItsSinger) {
    struct Case {
        const char* fixture;
        std::optional<int> part;
        // One number for each syllable in time order, or an empty list where the song does not say
        // who sings.
        std::vector<int> singers;
    };
    // In the first case the merged order is "Me", "You", "first", and the second singer comes in
    // between the first one's notes, hence 1, 2, 1. In the second, "Both now" is sung alike by the
    // two and taken once, so its syllables get 0. Asking for all parts of a song with one singer
    // is no error; it just leaves the list empty.
    const Case cases[] = {
        {"ultrastar_duet.txt", kAllParts, {1, 2, 1}},
        {"ultrastar_duet_shared_line.txt", kAllParts, {1, 1, 2, 2, 0, 0}},
        {"ultrastar_duet_hebrew.txt", kAllParts, {1, 1, 2, 2, 2}},
        {"ultrastar_duet_held_note.txt", kAllParts, {1, 1, 2, 2}},
        {"ultrastar_duet_shared_line.txt", 2, {}},
        {"ultrastar_duet_shared_line.txt", std::nullopt, {}},
        {"ultrastar_one_part_marked.txt", kAllParts, {}},
        {"ultrastar_gap_and_line_break.txt", kAllParts, {}},
    };
    for (const Case& c : cases) {
        // The trace names the part as well as the fixture, because ultrastar_duet_shared_line.txt
        // appears with three different choices.
        SCOPED_TRACE(std::string(c.fixture) + " part " + (c.part ? std::to_string(*c.part) : "unset"));
        const Result<Song> song =
            importText(testing::fixtureBytes(c.fixture), Format::UltraStar, ImportOptions{c.part});
        ASSERT_TRUE(song.ok()) << song.error();
        EXPECT_EQ(song->syllableParts, c.singers);
        // syllableParts is either empty or runs parallel to syllables. The songs with an empty
        // list do have syllables, so the sizes may be compared only when singers are expected.
        if (!c.singers.empty()) {
            EXPECT_EQ(song->syllableParts.size(), song->syllables.size());
        }
    }
}

// A JSON record's time can be a number, text or absent, and the import must not turn one kind into
// another: the typed "1500" is expected as text, and the untimed record as an empty value, not as
// 0.
TEST(ImportJson, KeepsTheCellKindsOfTheToolsShape) {
    const Result<Song> song = importText(testing::fixtureBytes("json_tool_shape.json"), Format::Json);
    ASSERT_TRUE(song.ok()) << song.error();
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
    // it would split the macro's arguments at each comma of the initialiser.
    EXPECT_EQ(song->header, (lyrics::LyricsHeader{"MP3", "Sun", "2005", "Band", "Me"}));
    EXPECT_EQ(song->audio, "demo.mp3");
    // An ASSERT, because the lines below index the first four syllables.
    ASSERT_EQ(song->syllables.size(), 4u);
    EXPECT_EQ(song->syllables[0], timedSyllable("Hel", 800));
    EXPECT_EQ(song->syllables[1], timedSyllable("lo\r\n", 950));
    EXPECT_EQ(song->syllables[2], (Syllable{"typed", lyrics::SlotValue::fromText("1500")}));
    EXPECT_EQ(song->syllables[3], (Syllable{"untimed", lyrics::SlotValue()}));
}

TEST(ImportJson, KeepsCompatibilityFormsAsWritten) {
    // An ordinary literal with escaped quotes, unlike the raw ones in other JSON tests, because
    // the hex escapes for the full-width mark and the ideographic space would not work in a raw
    // one.
    const Result<Song> song = importText(
        "{\"songname\":\"Hi\xef\xbc\x81\",\"records\":[{\"text\":\"a\xe3\x80\x80\",\"time\":5}]}", Format::Json);
    ASSERT_TRUE(song.ok()) << song.error();
    EXPECT_EQ(song->header.Songname, "Hi\xef\xbc\x81");
    testing::expectSyllables(song->syllables, {{"a\xe3\x80\x80", 5}});
    // No warning either: importing replaces nothing, so there is nothing to report. Both
    // characters are ones that foldToCodePage would turn into plain ones.
    EXPECT_EQ(song->warnings, std::vector<std::string>{});
}

TEST(ImportJson, NeutralFlagGivesTheNeutralTag) {
    // The file gives a tag of its own, MP3, and the neutral flag overrides it. The empty records
    // array is accepted as a song, whereas an UltraStar file without notes is refused.
    const Result<Song> song = importText(R"({"tag":"MP3","neutral":true,"audio":"a.wav","records":[]})", Format::Json);
    ASSERT_TRUE(song.ok()) << song.error();
    EXPECT_EQ(song->header.Tag, "SBT");
}

TEST(ImportText, ReadsHeaderKeysWithoutRegardToCase) {
    // The offset key has to be recognised despite its capital, or the syllable would stay at 1000
    // ms. With it the time is 1000 - 500 = 500 ms.
    const Result<Song> lrc = importText("[Ti:Sun]\n[AR:Band]\n[Offset:500]\n[00:01.00]a\n", Format::Lrc);
    ASSERT_TRUE(lrc.ok()) << lrc.error();
    EXPECT_EQ(lrc->header, (lyrics::LyricsHeader{"", "Sun", "", "Band", ""}));
    testing::expectSyllables(lrc->syllables, {{"a\r\n", 500}});

    // 300 bpm: a beat lasts 50 ms. Relative: the line break moves the second line's beats by 2.
    const Result<Song> ultraStar =
        importText("#title:Sun\n#Bpm:300\n#gap:100\n#relative:Yes\n: 0 1 0 a\n- 2\n: 0 1 0 b\nE\n", Format::UltraStar);
    ASSERT_TRUE(ultraStar.ok()) << ultraStar.error();
    EXPECT_EQ(ultraStar->header.Songname, "Sun");
    // "a" is at the gap, 100 ms. The relative line break shifts beat 0 of the second line to beat
    // 2, so "b" is at 100 + 2 * 50 = 200 ms. If #relative or its value "Yes" were missed, "b"
    // would fall on beat 0 as well.
    testing::expectSyllables(ultraStar->syllables, {{"a\r\n", 100}, {"b\r\n", 200}});
}

TEST(ImportFile, TakesUltraStarAudioRelativeToTheFilesFolder) {
    // importText gives the bare name sun.mp3 for this same fixture; importFile puts the folder of
    // the lyrics file in front, so the path works from any working directory.
    const Result<Song> song = importFile(testing::fixturePath("ultrastar_gap_and_line_break.txt"));
    ASSERT_TRUE(song.ok()) << song.error();
    EXPECT_EQ(song->audio, testing::fixturePath("sun.mp3"));
}

TEST(ImportFile, MidiIsItsOwnAudioFile) {
    const std::string path = testing::fixturePath("kar_type0_slash_backslash.kar");
    const Result<Song> song = importFile(path);
    ASSERT_TRUE(song.ok()) << song.error();
    EXPECT_EQ(song->audio, path);
    // The tag is the file's own extension in capitals. Reading the same bytes through importText
    // gives MID, since no path is known there.
    EXPECT_EQ(song->header.Tag, "KAR");
}

TEST(ImportFile, FindsTheFileWithoutRegardToCase) {
    testing::TempDir dir;
    // Written with capitals and asked for in lower case. On a file system that tells the two
    // apart, opening the path as given would fail, so the import has to look for a name that
    // differs in case alone.
    testing::writeBytes(dir.file("Song.LRC"), testing::fixtureBytes("lrc_offset_tag.lrc"));
    const Result<Song> song = importFile(dir.file("song.lrc"));
    ASSERT_TRUE(song.ok()) << song.error();
    EXPECT_EQ(song->header.Songname, "Offset");
}

TEST(ImportFile, LyricsFileNamesItsAudioFileByTag) {
    testing::TempDir dir;
    // The audio file is left out on purpose at first: the import below must see a folder that
    // holds the lyrics file alone.
    testing::writeBytes(dir.file("demo.sbt"), testing::fixtureBytes("demo_like_song.sbt"));
    const Result<Song> song = importFile(dir.file("demo.sbt"));
    ASSERT_TRUE(song.ok()) << song.error();
    // With no audio file to be found, the path is the lyrics file's name with the header's tag,
    // MP3, as its extension, in capitals just as the tag is written.
    EXPECT_EQ(song->audio, dir.file("demo.MP3"));
    // An empty file will do, as its name is what counts here. It has to be created after the first
    // import, which checks the case without it.
    testing::writeBytes(dir.file("demo.mp3"), "");
    // The same import now gives the name as it stands on disk, demo.mp3, so a file that differs
    // from the tag in case is preferred to the name built from the tag.
    EXPECT_EQ(importFile(dir.file("demo.sbt"))->audio, dir.file("demo.mp3"));
}

}  // namespace
}  // namespace syllabeat::interchange
