// convert to a lyrics file in any script: the characters kept as written (UTF-8 after the mark
// when Windows-1252 cannot hold them), --fit-code-page folding only where the file then fits
// Windows-1252, and --encoding reading a karaoke MIDI's 8-bit text in its code page.
#include <gtest/gtest.h>

#include "test_files.h"
#include "tool_run.h"

namespace syllabeat::lyricstool {
namespace {

using lyrics::testing::readBytes;
using lyrics::testing::TempDir;
using lyrics::testing::writeBytes;
using testing::runTool;

struct ScriptCase {
    const char* name;
    const char* fixture;  // under tests/fixtures/interchange, copied into the folder as inName
    const char* inName;
    std::vector<std::string> options;   // after IN OUT
    std::string bytes;                  // of out.sbt
    std::vector<std::string> warnings;  // each a line of standard error after "IN: warning: "
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ConvertScriptsTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ConvertScriptsTest, WritesTheExpectedBytes) {
    const ScriptCase& c = GetParam();
    const TempDir dir;
    const std::string in = dir.file(c.inName);
    writeBytes(in, readBytes(std::string(SYLLABEAT_FIXTURES) + "/interchange/" + c.fixture));
    std::vector<std::string> args = {"convert", in, dir.file("out.sbt")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const testing::ToolRun run = runTool(args);
    ASSERT_EQ(run.code, kExitOk) << run.err;
    std::string err;
    for (const std::string& warning : c.warnings) err += "syllabeat-lyrics: " + in + ": warning: " + warning + "\n";
    EXPECT_EQ(run.err, err);
    EXPECT_EQ(readBytes(dir.file("out.sbt")), c.bytes);
}

const std::string kBom = "\xEF\xBB\xBF";
// さくら in UTF-8 and in Shift-JIS, each syllable on its own.
const std::string kSa = "さ", kKu = "く", kRa = "ら";
const std::string kSaSjis = "\x82\xB3", kKuSjis = "\x82\xAD", kRaSjis = "\x82\xE7";

std::string sakura(const std::string& sa, const std::string& ku, const std::string& ra) {
    return "KAR" + sa + ku + ra + "\x11\x11\x11\x11" + sa + "\x11 500 \x11" + ku + "\x11 1000 \x11" + ra +
           "\r\n\x11 1500 \x11" + sa + "\x11 2000 \x11" + ku + "\x11 2500 \x11" + ra + "\r\n\x11 3000 \x11";
}

std::string kalinka(const std::vector<std::string>& s) {
    return "KAR" + s[0] + s[1] + s[2] + "\x11\x11\x11\x11" + s[0] + "\x11 500 \x11" + s[1] + "\x11 1000 \x11" + s[2] +
           "\r\n\x11 1500 \x11" + s[3] + "\x11 2000 \x11" + s[4] + "\r\n\x11 2500 \x11";
}

const ScriptCase kCases[] = {
    // Without --fit-code-page the full-width marks, the em space and the combining accent stay.
    {"CompatibilityFormsKept",
     "lrc_full_width_exclamation.lrc",
     "in.lrc",
     {},
     kBom + "SBTLoud！\x11\x11\x11\x11Hey！ you！\r\n\x11 1000 \x11Go\xE2\x80\x83now！\r\n\x11 2000 \x11"
            "Cafe\xCC\x81 \xC2\xBD\r\n\x11 3000 \x11",
     {}},
    {"CompatibilityFormsFitted",
     "lrc_full_width_exclamation.lrc",
     "in.lrc",
     {"--fit-code-page"},
     "SBTLoud!\x11\x11\x11\x11Hey! you!\r\n\x11 1000 \x11Go now!\r\n\x11 2000 \x11"
     "Caf\xE9 \xBD\r\n\x11 3000 \x11",
     {"\"！\" (U+FF01) was replaced by \"!\" 4 times so that the lyrics file fits Windows-1252.",
      "\"\xE2\x80\x83\" (U+2003) was replaced by \" \" once so that the lyrics file fits Windows-1252.",
      "\"e\xCC\x81\" (U+0065 U+0301) was replaced by \"é\" once so that the lyrics file fits Windows-1252."}},
    // "Ｈｉ" would fold, but 日本 cannot: nothing is folded and the file is UTF-8.
    {"OneCharacterKeepsTheFileUtf8",
     "ultrastar_japanese_after_full_width.txt",
     "in.txt",
     {"--fit-code-page"},
     kBom + "SBTSong\x11\x11\x11\x11Ｈｉ\x11 0 \x11日本\r\n\x11 100 \x11",
     {"The character \"日\" (U+65E5) has no equivalent in the Windows-1252 code page, so the lyrics file keeps "
      "every character as it is and is written as UTF-8."}},
    {"ShiftJisKarWithItsEncoding",
     "kar_shift_jis.kar",
     "in.kar",
     {"--encoding", "SHIFT_JIS"},
     kBom + sakura(kSa, kKu, kRa),
     {"The MIDI file's text is not UTF-8; it was read as SHIFT-JIS."}},
    // Read as Windows-1252, the Shift-JIS bytes are Latin characters, written back as they came.
    {"ShiftJisKarAsWindows1252",
     "kar_shift_jis.kar",
     "in.kar",
     {},
     sakura(kSaSjis, kKuSjis, kRaSjis),
     {"The MIDI file's text is not UTF-8; it was read as Windows-1252."}},
    {"Windows1251KarWithItsEncoding",
     "kar_windows_1251.kar",
     "in.kar",
     {"--encoding=WINDOWS-1251"},
     kBom + kalinka({"Ка", "лин", "ка", "мо", "я"}),
     {"The MIDI file's text is not UTF-8; it was read as CP1251."}},
    {"Windows1251KarAsWindows1252",
     "kar_windows_1251.kar",
     "in.kar",
     {},
     kalinka({"\xCA\xE0", "\xEB\xE8\xED", "\xEA\xE0", "\xEC\xEE", "\xFF"}),
     {"The MIDI file's text is not UTF-8; it was read as Windows-1252."}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConvertScriptsTest, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace syllabeat::lyricstool
