// Songs in other scripts imported from every format with their characters as written, and
// 8-bit files read in the code page the import names.
#include <gtest/gtest.h>

#include "test_support.h"

namespace syllabeat::interchange {
namespace {

using testing::Expected;

// One import and all it should give. The rows of kCases fill these fields by position, so a new
// field belongs at the end, with a default, or every row has to change.
struct WorldCase {
    // Becomes the end of the test's name, where gtest takes only letters, digits and underscores.
    const char* name;
    std::string fixture;
    Format format;
    ImportOptions options;
    lyrics::LyricsHeader header;  // Tag, Songname, CYear, Author, Writer
    std::vector<Expected> syllables;
    std::vector<std::string> warnings;  // exactly these
    // Kept apart from the warnings because a file that names its own code page sets this without
    // any warning, as the last row shows. Rows for UTF-8 files leave it out.
    bool eightBitText = false;
};

// Without this gtest would print the parameter as raw bytes.
void PrintTo(const WorldCase& c, std::ostream* os) { *os << c.name; }

class WorldImport : public ::testing::TestWithParam<WorldCase> {};

// The fixture goes in as bytes together with its format, so nothing here depends on the file's
// name or on recognising the format.
TEST_P(WorldImport, KeepsTheCharactersAsWritten) {
    const WorldCase& c = GetParam();
    const Result<Song> song = importText(testing::fixtureBytes(c.fixture), c.format, c.options);
    ASSERT_TRUE(song.ok()) << song.error();
    EXPECT_EQ(song->header, c.header);
    // The tolerance is left at its default of 0, so a syllable wanted at 1100 must come out at
    // exactly 1100 ms.
    testing::expectSyllables(song->syllables, c.syllables);
    // The whole list is compared, so an additional warning fails the test just as a lacking one
    // does.
    EXPECT_EQ(song->warnings, c.warnings);
    EXPECT_EQ(song->eightBitText, c.eightBitText);
}

// Options that name an encoding. The name passes through encodingName first, so the import gets
// the form that its messages repeat: "Shift_JIS" becomes SHIFT-JIS, while "SJIS" stays SJIS. A
// name it does not know is reported by the check.
ImportOptions encoding(const char* name) {
    ImportOptions options;
    options.encoding = encodingName(name);
    EXPECT_TRUE(options.encoding) << name;
    return options;
}

// Options that choose a part of a duet, counted from 1, or kAllParts for the whole song. Choosing
// a part does not move its times: the second part of the Hebrew duet starts at 200 ms both alone
// and after the first part.
ImportOptions part(int which) {
    ImportOptions options;
    options.part = which;
    return options;
}

// "さ" in Shift-JIS (82 B3) read as Windows-1252: "‚³".
const std::string kSaAs1252 = "\xE2\x80\x9A\xC2\xB3";
// Each byte becomes a character of its own: 82 is the low quotation mark, E2 80 9A in UTF-8, and
// AD is the soft hyphen, C2 AD. The soft hyphen is usually invisible, which is why the bytes are
// written out.
const std::string kKuAs1252 = "\xE2\x80\x9A\xC2\xAD";  // く: 82 AD
// E7 is "ç" in Windows-1252, which is C3 A7 in UTF-8.
const std::string kRaAs1252 = "\xE2\x80\x9A\xC3\xA7";  // ら: 82 E7

// These rows are built when the program starts, in the order of definition within the file, so the
// strings they join must stand above them. Times are in milliseconds, and the syllable that ends a
// line carries its "\r\n". Several 8-bit fixtures appear twice, with and without a named encoding:
// the times must agree and only the texts and warnings may differ.
const WorldCase kCases[] = {
    {"JapaneseLrc",
     "lrc_japanese.lrc",
     Format::Lrc,
     {},
     {"", "さくら", "", "日本古謡", ""},
     {{"さくら さくら\r\n", 1000}, {"やよいの空は\r\n", 3500}},
     {}},
    {"ChineseEnhancedLrc",
     "elrc_chinese.lrc",
     Format::EnhancedLrc,
     {},
     {"", "月亮代表我的心", "", "邓丽君", ""},
     {{"月", 1000}, {"亮", 1400}, {"代", 1800}, {"表\r\n", 2200}, {"我", 3000}, {"的", 3400}, {"心\r\n", 3800}},
     {}},
    {"RussianUltraStar",
     "ultrastar_russian_utf8.txt",
     Format::UltraStar,
     {},
     {"", "Калинка", "", "Народная", ""},
     {{"Ка", 1000},
      {"лин", 1100},
      {"ка, ", 1200},
      {"ка", 1300},
      {"лин", 1400},
      {"ка\r\n", 1500},
      {"мо", 1700},
      {"я!\r\n", 1800}},
     {}},
    {"KoreanJson",
     "json_korean.json",
     Format::Json,
     {},
     {"", "아리랑", "", "민요", ""},
     {{"아", 1000}, {"리", 1400}, {"랑\r\n", 1800}},
     {}},
    {"HebrewDuetSecondPart",
     "ultrastar_duet_hebrew.txt",
     Format::UltraStar,
     part(2),
     {"", "הבה נגילה", "", "עממי", ""},
     {{"נָ", 200}, {"גִי", 300}, {"לָה\r\n", 400}},
     {}},
    {"HebrewDuetBothParts",
     "ultrastar_duet_hebrew.txt",
     Format::UltraStar,
     part(kAllParts),
     {"", "הבה נגילה", "", "עממי", ""},
     {{"הָ", 0}, {"בָה\r\n", 100}, {"נָ", 200}, {"גִי", 300}, {"לָה\r\n", 400}},
     {}},
    {"ShiftJisKarWithItsEncoding",
     "kar_shift_jis.kar",
     Format::Midi,
     encoding("Shift_JIS"),
     {"MID", "さくら", "", "", ""},
     {{"さ", 500}, {"く", 1000}, {"ら\r\n", 1500}, {"さ", 2000}, {"く", 2500}, {"ら\r\n", 3000}},
     {"The MIDI file's text is not UTF-8; it was read as SHIFT-JIS."},
     true},
    {"ShiftJisKarAsWindows1252",
     "kar_shift_jis.kar",
     Format::Midi,
     {},
     {"MID", kSaAs1252 + kKuAs1252 + kRaAs1252, "", "", ""},
     {{kSaAs1252, 500},
      {kKuAs1252, 1000},
      {kRaAs1252 + "\r\n", 1500},
      {kSaAs1252, 2000},
      {kKuAs1252, 2500},
      {kRaAs1252 + "\r\n", 3000}},
     {"The MIDI file's text is not UTF-8; it was read as Windows-1252."},
     true},
    {"Windows1251KarWithItsEncoding",
     "kar_windows_1251.kar",
     Format::Midi,
     encoding("windows-1251"),
     {"MID", "Калинка", "", "", ""},
     {{"Ка", 500}, {"лин", 1000}, {"ка\r\n", 1500}, {"мо", 2000}, {"я\r\n", 2500}},
     {"The MIDI file's text is not UTF-8; it was read as CP1251."},
     true},
    {"Windows1251KarAsWindows1252",
     "kar_windows_1251.kar",
     Format::Midi,
     {},
     {"MID", "\xC3\x8A\xC3\xA0\xC3\xAB\xC3\xA8\xC3\xAD\xC3\xAA\xC3\xA0", "", "", ""},  // "Êàëèíêà"
     {{"\xC3\x8A\xC3\xA0", 500},
      {"\xC3\xAB\xC3\xA8\xC3\xAD", 1000},
      {"\xC3\xAA\xC3\xA0\r\n", 1500},
      {"\xC3\xAC\xC3\xAE", 2000},
      {"\xC3\xBF\r\n", 2500}},
     {"The MIDI file's text is not UTF-8; it was read as Windows-1252."},
     true},
    // A UTF-8 file is read as UTF-8 whatever encoding the import names.
    {"Utf8KarIgnoresTheEncoding",
     "midi_utf8_outside_code_page.mid",
     Format::Midi,
     encoding("SHIFT_JIS"),
     {"MID", "", "", "", ""},
     {{"Caf\xC3\xA9 ", 0}, {"\xE6\x97\xA5\r\n", 500}},
     {}},
    // Converted whole: ゾ's second byte is "]" and 夕's is "[", which would end or start a tag.
    {"ShiftJisLrcWithItsEncoding",
     "lrc_shift_jis.lrc",
     Format::Lrc,
     encoding("SJIS"),
     {"", "ゾウさん", "", "", ""},
     {{"ゾウさん 夕日\r\n", 1000}},
     {"The file is not UTF-8; it was read as SJIS."},
     true},
    // The encoding the import names wins over the one the file names.
    {"Windows1251UltraStarNamedCp1252",
     "ultrastar_windows_1251_named_cp1252.txt",
     Format::UltraStar,
     encoding("CP1251"),
     {"", "Калинка", "", "", ""},
     {{"Ка", 0}, {"лин", 100}, {"ка\r\n", 200}},
     {"Line 2: the file names the encoding \"CP1252\"; it was read as CP1251 as the import asked."},
     true},
    {"Windows1251UltraStarAsItSays",
     "ultrastar_windows_1251_named_cp1252.txt",
     Format::UltraStar,
     {},
     {"", "\xC3\x8A\xC3\xA0\xC3\xAB\xC3\xA8\xC3\xAD\xC3\xAA\xC3\xA0", "", "", ""},
     {{"\xC3\x8A\xC3\xA0", 0}, {"\xC3\xAB\xC3\xA8\xC3\xAD", 100}, {"\xC3\xAA\xC3\xA0\r\n", 200}},
     {},
     true},
};

// The lambda puts the row's name in place of its index, giving
// Songs/WorldImport.KeepsTheCharactersAsWritten/JapaneseLrc. Two rows with the same name would
// clash.
INSTANTIATE_TEST_SUITE_P(Songs, WorldImport, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The spelling given may differ in case, in underscores or in the whole name, as with windows-1251
// and CP1251; the answer is one settled form.
TEST(ImportEncoding, KnowsTheNamesPeopleWriteAndRefusesOthers) {
    const std::pair<const char*, const char*> known[] = {
        {"Shift_JIS", "SHIFT-JIS"}, {"windows-1251", "CP1251"}, {"GB18030", "GB18030"},
        {"big5", "BIG5"},           {"EUC-KR", "EUC-KR"},       {"cp949", "CP949"},
    };
    for (const auto& [given, name] : known) {
        // The wanted name is wrapped in an optional, so an unknown name fails the comparison and
        // no empty optional is read.
        EXPECT_EQ(encodingName(given), std::optional<std::string>(name)) << given;
    }
    // "//IGNORE" is the suffix by which iconv is told to drop what it cannot convert. A name that
    // carries it must be refused, or characters could vanish without a message.
    for (const char* unknown : {"KLINGON-9", "", "UTF-8//IGNORE", "../etc"}) {
        EXPECT_EQ(encodingName(unknown), std::nullopt) << unknown;
    }
}

TEST(ImportEncoding, RefusesBytesThatAreNoTextInTheNamedEncoding) {
    // Windows-1251 letters are pairs of EUC-KR bytes, but the title has an odd number of them.
    const Result<Song> kar =
        importText(testing::fixtureBytes("kar_windows_1251.kar"), Format::Midi, encoding("EUC-KR"));
    // The title "Калинка" is seven bytes in Windows-1251: three pairs and one byte left over, so
    // the import must fail as a whole and not return the syllables that would convert.
    ASSERT_FALSE(kar.ok());
    EXPECT_NE(kar.error().find("Track 1 at "), std::string::npos) << kar.error();
    EXPECT_NE(kar.error().find("no text in the encoding EUC-KR; nothing was imported."), std::string::npos)
        << kar.error();
    const Result<Song> lrc =
        importText(testing::fixtureBytes("lrc_windows_1252_bytes.lrc"), Format::Lrc, encoding("SHIFT_JIS"));
    // An LRC file is converted whole, so its message speaks of a character and not of a track. It
    // names SHIFT-JIS although the import was given SHIFT_JIS.
    ASSERT_FALSE(lrc.ok());
    EXPECT_NE(lrc.error().find("is no character of the encoding SHIFT-JIS; nothing was imported."), std::string::npos)
        << lrc.error();
}

}  // namespace
}  // namespace syllabeat::interchange
