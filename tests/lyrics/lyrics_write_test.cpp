/*
 * Checks the bytes a lyrics table is saved as, the name and tag derived from the audio file's
 * name, and the report returned when a save fails. A typical test fills a table, saves it into a
 * temporary folder, then compares the reported steps, the file's bytes and the folder's listing.
 * Failures come in two forms: content that cannot be saved gives a single Refused, while a failing
 * file operation gives that step and every later one up to Close. In both, a lyrics file that was
 * there before must keep its contents. The working directory, umask and file size limit belong to
 * the whole process, so tests that change them restore them before checking results.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "lyrics/lyrics_file.h"
#include "test_files.h"

namespace syllabeat::lyrics {
namespace {

using testing::FileSizeLimit;
using testing::fixtureBytes;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

SlotValue textCell(const char* text) { return SlotValue::fromText(text); }
SlotValue numberCell(double number) { return SlotValue::fromNumber(number); }

// WriteLyricsFile does not save the tag given here; it takes its own from the audio name or the
// neutral flag.
const LyricsHeader kSun{"MP3", "Sun", "2005", "Band", "Me"};

// The same two records as in example_song.sbt, so that saving them with kSun under an .mp3 name
// must reproduce that fixture exactly. Slots count from 1.
Sylls exampleTable() {
    Sylls table;
    table.SetText(1, textCell("Hel"));
    table.SetTime(1, numberCell(800));
    table.SetText(2, textCell("lo\r\n"));
    table.SetTime(2, numberCell(950));
    return table;
}

// Reduces a report to pairs of step and record, so that a whole sequence of failures can be
// compared at once, order included. Messages are left out and checked separately where they
// matter.
std::vector<std::pair<WriteStep, int>> steps(const WriteReport& report) {
    std::vector<std::pair<WriteStep, int>> steps;
    for (const WriteFailure& failure : report.failures) {
        steps.emplace_back(failure.step, failure.record);
    }
    return steps;
}

// What an open that fails reports: every step after it fails with it.
std::vector<std::pair<WriteStep, int>> everyStep(int n) {
    // Record 0 marks a step that belongs to no single record. For n = 2 the list is Open, Header,
    // Record 1, Record 2, Close: five failures.
    std::vector<std::pair<WriteStep, int>> steps{{WriteStep::Open, 0}, {WriteStep::Header, 0}};
    for (int k = 1; k <= n; ++k) {
        steps.emplace_back(WriteStep::Record, k);
    }
    steps.emplace_back(WriteStep::Close, 0);
    return steps;
}

class WriteLyricsFileTest : public ::testing::Test {
protected:
    TempDir dir;
};

// Ties writer and reader together: the saved bytes must equal the fixture, and reading them must
// give back the header, the times and the joined text.
TEST_F(WriteLyricsFileTest, ExampleSongIsWrittenByteForByteAndReadBack) {
    const WriteReport report = WriteLyricsFile(dir.file("demo.mp3"), false, kSun, exampleTable(), 2);
    ASSERT_TRUE(report.ok()) << report.failures.front().message;
    EXPECT_EQ(report.fileName, dir.file("demo.sbt"));
    const std::string bytes = readBytes(dir.file("demo.sbt"));
    // The header takes 20 bytes: "MP3Sun", "2005", "Band" and "Me" with a separator after each.
    // The records take 10 and 11: "Hel" and " 800 ", then "lo\r\n" and " 950 ", again each with
    // its separator.
    EXPECT_EQ(bytes.size(), 41u);
    EXPECT_EQ(bytes, fixtureBytes("example_song.sbt"));
    EXPECT_EQ(dir.listing(), "demo.sbt");  // no temporary file left

    // A second, clear table, so that the values checked below can only have come from the file.
    Sylls table;
    const Result<ReadOutcome> read = ReadLyricsFile(dir.file("demo.sbt"), ReadMode::Player, table);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->header, (LyricsHeader{"MP3", "Sun", "2005", "Band", "Me"}));
    EXPECT_EQ(read->records, 2);
    EXPECT_EQ(*table.TimeAt(1), numberCell(800));
    EXPECT_EQ(*table.TimeAt(2), numberCell(950));
    EXPECT_EQ(table.JoinTexts(2), "Hello\r\n");
}

// The field is what stands between the two separators of the record, spaces included.
struct TimeFormCase {
    const char* name;
    SlotValue time;
    const char* field;
};

void PrintTo(const TimeFormCase& c, std::ostream* os) { *os << c.name; }

class TimeFieldFormTest : public ::testing::TestWithParam<TimeFormCase> {};

// Checks the formatting by itself and then inside a whole record, where a separator must follow
// even an empty time. Called directly, serializeLyrics writes the tag of the header it is given.
TEST_P(TimeFieldFormTest, WritesTheCellsKind) {
    EXPECT_EQ(formatTimeField(GetParam().time), GetParam().field);
    Sylls table;
    table.SetText(1, textCell("a"));
    table.SetTime(1, GetParam().time);
    // The literal is split before "a" because a hex escape takes in all hex digits that follow:
    // "\x11a" would be read as one escape.
    EXPECT_EQ(serializeLyrics({"MP3", "", "", "", ""}, table, 1), std::string("MP3\x11\x11\x11\x11"
                                                                              "a\x11") +
                                                                      GetParam().field + "\x11");
}

// A number gets a space or a minus sign in front and a space behind, so 800 gives " 800 " and -800
// gives "-800 ". Negative zero is written like zero. Text is written unchanged, without added
// spaces, and a time that was never set gives an empty field.
INSTANTIATE_TEST_SUITE_P(Cases, TimeFieldFormTest,
                         ::testing::Values(TimeFormCase{"Number", numberCell(800), " 800 "},
                                           TimeFormCase{"ZeroOfClearSlots", numberCell(0), " 0 "},
                                           TimeFormCase{"Negative", numberCell(-800), "-800 "},
                                           TimeFormCase{"NegativeZero", numberCell(-0.0), " 0 "},
                                           TimeFormCase{"Fraction", numberCell(800.5), " 800.5 "},
                                           TimeFormCase{"TypedText", textCell("1500"), "1500"},
                                           TimeFormCase{"TextAsItStands", textCell(" 8o0 "), " 8o0 "},
                                           TimeFormCase{"NeverTimed", SlotValue(), ""}),
                         [](const auto& param) { return std::string(param.param.name); });

// A time typed as text is saved as typed, but the reader turns it into a number, so the next save
// adds the spaces. The bytes of a file may thus change after loading and saving although no time
// was edited.
TEST_F(WriteLyricsFileTest, TypedTimeReadsBackAsNumberAndIsSavedSpaced) {
    Sylls table;
    table.SetText(1, textCell("Hel"));
    table.SetTime(1, textCell("1500"));
    ASSERT_TRUE(WriteLyricsFile(dir.file("demo.mp3"), false, {}, table, 1).ok());
    EXPECT_EQ(readBytes(dir.file("demo.sbt")),
              "MP3\x11\x11\x11\x11Hel\x11"
              "1500\x11");

    Sylls reread;
    ASSERT_TRUE(ReadLyricsFile(dir.file("demo.sbt"), ReadMode::Editor, reread).ok());
    EXPECT_EQ(*reread.TimeAt(1), numberCell(1500));
    ASSERT_TRUE(WriteLyricsFile(dir.file("demo.mp3"), false, {}, reread, 1).ok());
    EXPECT_EQ(readBytes(dir.file("demo.sbt")), "MP3\x11\x11\x11\x11Hel\x11 1500 \x11");
}

// All four header separators are written even if every field is empty; without them the reader
// would take records for header fields. A negative count works like 0: the second save passes a
// table with two syllables and still writes none, so the count decides and not the filled slots.
TEST_F(WriteLyricsFileTest, EmptyHeaderAndNoSyllables) {
    ASSERT_TRUE(WriteLyricsFile(dir.file("demo.wav"), false, {}, Sylls(), 0).ok());
    EXPECT_EQ(readBytes(dir.file("demo.sbt")), "WAV\x11\x11\x11\x11");
    ASSERT_TRUE(WriteLyricsFile(dir.file("demo.wav"), false, {}, exampleTable(), -4).ok());
    EXPECT_EQ(readBytes(dir.file("demo.sbt")), "WAV\x11\x11\x11\x11");
}

// The tag describes the audio file of this save. A header read from a WAV song and saved for
// demo.mp3 gets "MP3", and with the neutral flag set it gets "SBT", so a stale tag cannot travel
// along with the header.
TEST_F(WriteLyricsFileTest, TheHeadersOwnTagGivesWayToTheAudioNamesOrSBT) {
    const LyricsHeader readFromAWavSong{"WAV", "Sun", "2005", "Band", "Me"};
    ASSERT_TRUE(WriteLyricsFile(dir.file("demo.mp3"), false, readFromAWavSong, Sylls(), 0).ok());
    // Separate literals end each escape, since the digits of 2005 and the "Ba" of "Band" are hex
    // digits and would be drawn into it.
    EXPECT_EQ(readBytes(dir.file("demo.sbt")),
              "MP3Sun\x11"
              "2005\x11"
              "Band\x11"
              "Me\x11");
    ASSERT_TRUE(WriteLyricsFile(dir.file("demo.mp3"), true, readFromAWavSong, Sylls(), 0).ok());
    EXPECT_EQ(readBytes(dir.file("demo.sbt")),
              "SBTSun\x11"
              "2005\x11"
              "Band\x11"
              "Me\x11");
}

// The names are UTF-8, but the tag is compared with the bytes of the file, so an upper-case
// \xC3\xA4 appears as the single byte C4.
struct TagCase {
    const char* audio;
    bool neutral;
    const char* lyricsFile;
    const char* tag;  // 8-bit
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << c.audio; }

class WriterTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(WriterTagTest, TagIsTheAudioNamesEndInUpperCaseOrSBT) {
    const TempDir dir;
    const TagCase& c = GetParam();
    // The header's tag is left empty and the song is named "S", so the expected bytes show exactly
    // where the tag ends.
    const WriteReport report = WriteLyricsFile(dir.file(c.audio), c.neutral, {"", "S", "", "", ""}, Sylls(), 0);
    ASSERT_TRUE(report.ok()) << report.failures.front().message;
    EXPECT_EQ(report.fileName, dir.file(c.lyricsFile));
    EXPECT_EQ(readBytes(dir.file(c.lyricsFile)), std::string(c.tag) + "S\x11\x11\x11\x11");
}

// The tag is the last three characters in upper case, not the extension: demo.au gives ".AU" and
// the file name loses its dot. Upper-casing reaches beyond ASCII, as the "w\xC3\xA4v" case shows.
// The last case has a name whose end the code page cannot hold; it can be saved only because the
// neutral flag keeps that end out of the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriterTagTest,
    ::testing::Values(TagCase{"demo.mp3", false, "demo.sbt", "MP3"}, TagCase{"demo.Wma", false, "demo.sbt", "WMA"},
                      TagCase{"demo.au", false, "demosbt", ".AU"}, TagCase{"demo.mid", true, "demo.sbt", "SBT"},
                      TagCase{"Demo.MP3", false, "Demo.sbt", "MP3"},  // a new file is named as built
                      TagCase{"x.w\xC3\xA4v", false, "x.sbt", "W\xC4V"},
                      TagCase{"x.\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", true, "x.sbt", "SBT"}));

// The same name as in the last case above, now without the neutral flag. The save is refused
// before anything is created, and the message names U+65E5, the first character that does not fit.
TEST_F(WriteLyricsFileTest, TagTheCodePageCannotHoldIsRefused) {
    const WriteReport report =
        WriteLyricsFile(dir.file("x.\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"), false, {}, Sylls(), 0);
    ASSERT_EQ(steps(report), (std::vector<std::pair<WriteStep, int>>{{WriteStep::Refused, 0}}));
    EXPECT_NE(report.failures[0].message.find("U+65E5"), std::string::npos) << report.failures[0].message;
    EXPECT_EQ(dir.listing(), "");
}

// Each case puts the separator into exactly one field and leaves the others harmless, so the
// message can only be about that field.
struct RefusalCase {
    const char* name;
    const char* songname;
    const char* cyear;
    const char* author;
    const char* writer;
    SlotValue text2;
    SlotValue time2;
    const char* named;  // how the message begins: what it names, in the editor's words
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class SeparatorRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The fields have no escape for the separator: one inside a value would end the field early on
// reading and shift everything after it. The save is therefore refused as a whole, even though
// syllable 1 is fine in every case.
TEST_P(SeparatorRefusalTest, RefusesTheWholeSaveAndKeepsTheOldFile) {
    const TempDir dir;
    const RefusalCase& c = GetParam();
    // Serves as evidence: any write to the target, even one undone in part, would change these
    // bytes.
    writeBytes(dir.file("demo.sbt"), "old lyrics");
    Sylls table = exampleTable();
    table.SetText(2, c.text2);
    table.SetTime(2, c.time2);
    const LyricsHeader header{"", c.songname, c.cyear, c.author, c.writer};
    const WriteReport report = WriteLyricsFile(dir.file("demo.mp3"), false, header, table, 2);
    ASSERT_EQ(steps(report), (std::vector<std::pair<WriteStep, int>>{{WriteStep::Refused, 0}}));
    // rfind with position 0 can only match at the start, so this checks that the message begins
    // with the given words.
    EXPECT_EQ(report.failures[0].message.rfind(c.named, 0), 0u) << report.failures[0].message;
    EXPECT_NE(report.failures[0].message.find("U+0011"), std::string::npos) << report.failures[0].message;
    EXPECT_EQ(readBytes(dir.file("demo.sbt")), "old lyrics");
    EXPECT_EQ(dir.listing(), "demo.sbt");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeparatorRefusalTest,
    ::testing::Values(
        RefusalCase{"Songname", "S\x11n", "", "", "", textCell("lo"), numberCell(1), "The song's name holds"},
        RefusalCase{"CYear", "", "20\x11", "", "", textCell("lo"), numberCell(1), "The copyright / year holds"},
        RefusalCase{"Author", "", "", "\x11", "", textCell("lo"), numberCell(1), "The artist holds"},
        RefusalCase{"Writer", "", "", "", "M\x11", textCell("lo"), numberCell(1),
                    "The \"Edited / entered by\" text holds"},
        RefusalCase{"SyllableText", "", "", "", "", textCell("l\x11o"), numberCell(1), "Syllable 2 holds"},
        RefusalCase{"SyllableTime", "", "", "", "", textCell("lo"), textCell("9\x11"), "The time of syllable 2 holds"}),
    [](const auto& param) { return std::string(param.param.name); });

// One over the limit is refused outright, whereas the reader stores the first kMaxRecords and
// drops the rest. The table is empty here, so the count alone is enough for the refusal.
TEST_F(WriteLyricsFileTest, MoreSyllablesThanTheTableHoldsAreRefused) {
    const WriteReport report = WriteLyricsFile(dir.file("demo.mp3"), false, {}, Sylls(), kMaxRecords + 1);
    ASSERT_EQ(steps(report), (std::vector<std::pair<WriteStep, int>>{{WriteStep::Refused, 0}}));
    EXPECT_EQ(dir.listing(), "");
}

// A name this short turns into plain "sbt", relative to the working directory. That is reported as
// a failing open with all the steps after it, not as Refused.
TEST_F(WriteLyricsFileTest, AudioNameShorterThanThreeCharactersFailsAtOpen) {
    const std::string before = std::filesystem::current_path();
    // Moves into the temporary folder so that a file created by mistake would show up in its
    // listing. The old directory is set again before the checks.
    std::filesystem::current_path(dir.path());
    const WriteReport report = WriteLyricsFile("ab", false, {}, exampleTable(), 2);
    std::filesystem::current_path(before);
    EXPECT_EQ(steps(report), everyStep(2));
    EXPECT_EQ(dir.listing(), "");
}

// The writer does not create folders; the message carries the path so that the user can see which
// one is absent.
TEST_F(WriteLyricsFileTest, MissingFolderFailsAtOpenAndEveryStepAfterIt) {
    const WriteReport report = WriteLyricsFile(dir.file("no/such/folder/demo.mp3"), false, {}, exampleTable(), 2);
    EXPECT_EQ(steps(report), everyStep(2));
    EXPECT_NE(report.failures[0].message.find("no/such/folder"), std::string::npos) << report.failures[0].message;
    EXPECT_EQ(dir.listing(), "");
}

// The listing must still show the folder alone: neither replaced nor joined by a temporary file.
TEST_F(WriteLyricsFileTest, FolderInTheTargetsPlaceFailsAtOpen) {
    ASSERT_EQ(::mkdir(dir.file("demo.sbt").c_str(), 0755), 0);
    const WriteReport report = WriteLyricsFile(dir.file("demo.mp3"), false, {}, exampleTable(), 2);
    EXPECT_EQ(steps(report), everyStep(2));
    EXPECT_EQ(dir.listing(), "demo.sbt");
}

// The name built is demo.sbt, but the save goes to the existing Demo.SBT and keeps its spelling.
// Two files differing only in case would leave it open which one a later read finds.
TEST_F(WriteLyricsFileTest, CaseVariantIsReplacedNotDoubled) {
    writeBytes(dir.file("Demo.SBT"), "old lyrics");
    const WriteReport report = WriteLyricsFile(dir.file("demo.mp3"), false, kSun, exampleTable(), 2);
    ASSERT_TRUE(report.ok()) << report.failures.front().message;
    EXPECT_EQ(report.fileName, dir.file("Demo.SBT"));
    EXPECT_EQ(dir.listing(), "Demo.SBT");
    EXPECT_EQ(readBytes(dir.file("Demo.SBT")), fixtureBytes("example_song.sbt"));
}

// The check before a write reports what the write would refuse, opens nothing, and names
// the file a write would replace.
TEST_F(WriteLyricsFileTest, TheCheckBeforeAWriteRefusesWhatTheWriteWouldAndTouchesNothing) {
    writeBytes(dir.file("Demo.SBT"), "old lyrics");
    Sylls separator = exampleTable();
    separator.SetText(2, textCell("l\x11o"));
    const struct {
        const char* name;
        std::string audio;
        const Sylls table;
        int n;
        std::vector<std::pair<WriteStep, int>> failures;
        // A check that passes reports the existing variant, Demo.SBT, or the built name if there
        // is none. A refused one reports the name as built, demo.sbt, even though Demo.SBT exists.
        std::string fileName;
    } cases[] = {
        {"written", dir.file("demo.mp3"), exampleTable(), 2, {}, dir.file("Demo.SBT")},
        {"new file", dir.file("other.wav"), exampleTable(), 2, {}, dir.file("other.sbt")},
        {"separator", dir.file("demo.mp3"), separator, 2, {{WriteStep::Refused, 0}}, dir.file("demo.sbt")},
        {"too many",
         dir.file("demo.mp3"),
         exampleTable(),
         kMaxRecords + 1,
         {{WriteStep::Refused, 0}},
         dir.file("demo.sbt")},
        {"short name", "ab", exampleTable(), 2, everyStep(2), "sbt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WriteReport check = CheckLyricsWrite(c.audio, false, kSun, c.table, c.n);
        EXPECT_EQ(steps(check), c.failures);
        EXPECT_EQ(check.fileName, c.fileName);
        // Only the failing cases go on to a real save. A successful one would replace Demo.SBT or
        // add other.sbt, and the checks below would fail for this case and those after it.
        if (!c.failures.empty()) {
            const WriteReport written = WriteLyricsFile(c.audio, false, kSun, c.table, c.n);
            EXPECT_EQ(steps(written), c.failures);
            // The messages must agree word for word, so a user warned by the check is told the
            // same by the save.
            EXPECT_EQ(written.failures.front().message, check.failures.front().message);
        }
        EXPECT_EQ(dir.listing(), "Demo.SBT");
        EXPECT_EQ(readBytes(dir.file("Demo.SBT")), "old lyrics");
    }
}

// The mask drops the file type and keeps the permission bits along with setuid, setgid and sticky.
// If stat fails, that is reported and the result is 0.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// A umask of 027 would turn 0604 into 0600, so finding 0604 afterwards shows that the old mode was
// carried over. A new file gets 0666 without the umask's bits, which is 0640.
TEST_F(WriteLyricsFileTest, ExistingFileKeepsItsModeAndANewOneFollowsTheUmask) {
    writeBytes(dir.file("old.sbt"), "old");
    ASSERT_EQ(::chmod(dir.file("old.sbt").c_str(), 0604), 0);
    const mode_t previous = ::umask(027);
    // The results are kept in variables because a failing ASSERT leaves the test at once, and the
    // umask would then stay changed for the tests that follow.
    const bool oldOk = WriteLyricsFile(dir.file("old.mp3"), false, {}, Sylls(), 0).ok();
    const bool newOk = WriteLyricsFile(dir.file("new.mp3"), false, {}, Sylls(), 0).ok();
    ::umask(previous);
    ASSERT_TRUE(oldOk && newOk);
    EXPECT_EQ(modeOf(dir.file("old.sbt")), 0604u);
    EXPECT_EQ(modeOf(dir.file("new.sbt")), 0640u);
}

// Renaming a finished file onto the link's own name would replace the link, so the link has to be
// followed first. The second link points to a file that does not exist yet: the save creates that
// file and leaves the link in place.
TEST_F(WriteLyricsFileTest, SymlinkStaysALinkAndItsFileIsWritten) {
    std::filesystem::create_directory(dir.path() / "real");
    writeBytes(dir.file("real/target.sbt"), "old");
    std::filesystem::create_symlink("real/target.sbt", dir.path() / "demo.sbt");
    std::filesystem::create_symlink("dangling.sbt", dir.path() / "other.sbt");

    ASSERT_TRUE(WriteLyricsFile(dir.file("demo.mp3"), false, kSun, exampleTable(), 2).ok());
    ASSERT_TRUE(WriteLyricsFile(dir.file("other.mp3"), false, kSun, exampleTable(), 2).ok());

    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "demo.sbt"));
    EXPECT_EQ(readBytes(dir.file("real/target.sbt")), fixtureBytes("example_song.sbt"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "other.sbt"));
    EXPECT_EQ(readBytes(dir.file("dangling.sbt")), fixtureBytes("example_song.sbt"));
    EXPECT_EQ(dir.listing(), "dangling.sbt demo.sbt other.sbt real");
}

// Replacing a file by renaming needs write permission only for its folder, so the file's own mode
// has to be respected deliberately. The folder is opened to everyone here, which leaves the 0444
// file as the only ground for refusal.
TEST_F(WriteLyricsFileTest, ReadOnlyFileIsNotReplaced) {
    writeBytes(dir.file("demo.sbt"), "old lyrics");
    ASSERT_EQ(::chmod(dir.file("demo.sbt").c_str(), 0444), 0);
    // Root may write any file, so the refusal is for every other user: as root, the save runs
    // in a child that has become an unprivileged user, in a folder it may write.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    // GoogleTest failures recorded in the child would not reach the parent, so the child does its
    // checks by hand and hands back the result as its exit code. Leaving by _exit also skips the
    // destructors, so the child does not run the cleanup of the folder the parent is still using.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group has to change first, because after setuid the process no longer has the right
        // to change it. A run that is not root skips both calls.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(3);
        }
        const WriteReport report = WriteLyricsFile(dir.file("demo.mp3"), false, {}, exampleTable(), 2);
        const bool refused = steps(report) == everyStep(2);
        const bool kept = readBytes(dir.file("demo.sbt")) == "old lyrics";
        ::_exit(!refused ? 1 : !kept ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code is only meaningful if the child ended normally and was not killed by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save was not refused, 2: the old file changed, 3: cannot drop root";
    EXPECT_EQ(readBytes(dir.file("demo.sbt")), "old lyrics");
}

// The limit is the size in bytes the written file may reach. With 10, the header just fits and
// record 1 fails. Record 49 ends at byte 549, so a limit of 552 lets three bytes of record 50
// through, and 1109 is one byte short of the full 1110.
struct WriteFailureCase {
    const char* name;
    rlim_t limit;
    WriteStep first;
    int firstRecord;
};

void PrintTo(const WriteFailureCase& c, std::ostream* os) { *os << c.name; }

class FailedWriteTest : public ::testing::TestWithParam<WriteFailureCase> {};

TEST_P(FailedWriteTest, OldFileUntouchedNoTemporaryLeftAndLaterStepsFail) {
    const TempDir dir;
    const WriteFailureCase& c = GetParam();
    writeBytes(dir.file("demo.sbt"), "old lyrics");
    Sylls table;
    for (int k = 1; k <= 100; ++k) {
        table.SetText(k, textCell("syl"));  // each record "syl\x11 1234 \x11" is 11 bytes
        table.SetTime(k, numberCell(1234));
    }
    WriteReport report;
    {
        // The limit lasts only for this block, so the checks and the test's own output run without
        // it.
        const FileSizeLimit limit(c.limit);
        report = WriteLyricsFile(dir.file("demo.mp3"), false, {"", "Sun", "", "", ""}, table, 100);
    }
    // Stops here on an empty list, because front() and back() below need at least one failure.
    ASSERT_FALSE(report.failures.empty());
    EXPECT_EQ(report.failures.front().step, c.first);
    EXPECT_EQ(report.failures.front().record, c.firstRecord);
    EXPECT_EQ(report.failures.back().step, WriteStep::Close);
    // Counts the records from the first failing one to the last: 100 - 50 + 1 = 51 when record 50
    // fails. If the header fails, all 100 fail with it.
    const std::size_t records = c.first == WriteStep::Record ? 100 - c.firstRecord + 1 : 100;
    // Close is always added, and Header too if it came first: 102 failures for a limit of 5, 52
    // for record 50, and 2 for the last record.
    EXPECT_EQ(report.failures.size(), records + (c.first == WriteStep::Header ? 2 : 1));
    EXPECT_EQ(readBytes(dir.file("demo.sbt")), "old lyrics");
    // The old file stands alone again, so the half-written data was removed as well.
    EXPECT_EQ(dir.listing(), "demo.sbt");
}

// The header "MP3Sun" and four separators is 10 bytes; record k ends at 10 + 11k.
INSTANTIATE_TEST_SUITE_P(Cases, FailedWriteTest,
                         ::testing::Values(WriteFailureCase{"InTheHeader", 5, WriteStep::Header, 0},
                                           WriteFailureCase{"AtTheFirstRecord", 10, WriteStep::Record, 1},
                                           WriteFailureCase{"InsideRecord50", 10 + 11 * 49 + 3, WriteStep::Record, 50},
                                           WriteFailureCase{"InTheLastRecord", 10 + 11 * 100 - 1, WriteStep::Record,
                                                            100}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace syllabeat::lyrics
