// snap on generated songs: tone bursts at known times and a lyrics file whose times lie near
// them, some within the window and some outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <variant>

#include "lyrics_tool.h"
#include "snap_song.h"
#include "test_files.h"
#include "tool_run.h"

namespace syllabeat::lyricstool {
namespace {

using lyrics::testing::readBytes;
using lyrics::testing::TempDir;
using lyrics::testing::writeBytes;
using testing::lyricsBytes;
using testing::runTool;
using testing::ToolRun;
using testing::writeBurstWav;

using Records = std::vector<std::pair<std::string, std::string>>;

const std::vector<double> kBurstsS{0.5, 1.3, 2.1, 3.0, 3.8};
constexpr double kSongS = 5.0;
// The onset detector dates a burst up to a hop (5.8 ms) before it starts, and a whole
// millisecond rounds down.
constexpr double kEarlyMs = 9.0;
constexpr double kLateMs = 2.0;

// 560 and 1200 lie 60 and 100 ms from a burst, 2300 200 ms after one, 3030 30 ms after one,
// 4500 far from any; "world" has no time.
const Records kRecords{{"Hel", "560"}, {"lo", "1200"}, {"world", ""}, {"to", "2300"}, {"day", "3030"}, {"end", "4500"}};

struct Untimed {};
struct AtBurst {
    double seconds;
};
using Expected = std::variant<Untimed, AtBurst, double>;  // a double: exactly these ms

// What the run wrote for each record: the time field's digits, checked against `expected`.
std::vector<std::string> checkedTimes(const std::string& lyricsFile, const std::vector<Expected>& expected) {
    lyrics::Sylls table;
    const lyrics::Result<lyrics::ReadOutcome> read =
        lyrics::ReadLyricsFile(lyricsFile, lyrics::ReadMode::Player, table);
    EXPECT_TRUE(read.ok());
    if (!read) return {};
    EXPECT_EQ(read->records, static_cast<int>(expected.size()));
    std::vector<std::string> times;
    double previous = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const lyrics::SlotValue& time = *table.TimeAt(static_cast<int>(i) + 1);
        const std::string where = "syllable " + std::to_string(i + 1);
        if (std::holds_alternative<Untimed>(expected[i])) {
            EXPECT_TRUE(time.isEmpty()) << where;
            times.emplace_back();
            continue;
        }
        EXPECT_TRUE(time.isNumber()) << where;
        const double ms = time.isNumber() ? time.number() : -1;
        if (const auto* burst = std::get_if<AtBurst>(&expected[i])) {
            EXPECT_GE(ms, burst->seconds * 1000 - kEarlyMs) << where;
            EXPECT_LE(ms, burst->seconds * 1000 + kLateMs) << where;
            EXPECT_EQ(ms, std::floor(ms)) << where << ": whole milliseconds";
        } else {
            EXPECT_EQ(ms, std::get<double>(expected[i])) << where;
        }
        EXPECT_GE(ms, previous) << where << ": order kept";
        previous = ms;
        times.push_back(lyrics::AsText(time));
    }
    return times;
}

// The lines snap prints for the moves: "k text  old ms -> new ms" for each snapped syllable.
std::string movesPrinted(const std::vector<Expected>& expected, const std::vector<std::string>& times) {
    std::string printed;
    for (std::size_t i = 0; i < expected.size() && i < times.size(); ++i) {
        if (!std::holds_alternative<AtBurst>(expected[i])) continue;
        printed += std::to_string(i + 1) + ' ' + kRecords[i].first + "  " + kRecords[i].second + " ms -> " + times[i] +
                   " ms\n";
    }
    return printed;
}

Records withTimes(const std::vector<std::string>& times) {
    Records records = kRecords;
    for (std::size_t i = 0; i < records.size() && i < times.size(); ++i) records[i].second = times[i];
    return records;
}

struct SnapCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<Expected> expected;
    const char* report;  // what is printed after the moves
};

void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class ToolSnapTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(ToolSnapTest, MovesTheTimesNearOnsetsAndSavesThem) {
    const SnapCase& c = GetParam();
    const TempDir dir;
    writeBurstWav(dir.file("song.wav"), kSongS, kBurstsS);
    writeBytes(dir.file("song.sbt"), lyricsBytes("WAV", kRecords));

    std::vector<std::string> args{"snap", dir.file("song.sbt")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = runTool(args);

    EXPECT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> times = checkedTimes(dir.file("song.sbt"), c.expected);
    EXPECT_EQ(run.out, movesPrinted(c.expected, times) + c.report + dir.file("song.sbt") + "\n");
    // The header, the tag, the texts and the untimed syllable as they were; only times changed.
    EXPECT_EQ(readBytes(dir.file("song.sbt")), lyricsBytes("WAV", withTimes(times)));
    EXPECT_EQ(dir.listing(), "song.sbt song.wav");
}

const Untimed kUntimed;

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSnapTest,
    ::testing::Values(SnapCase{"DefaultWindow",
                               {},
                               {AtBurst{0.5}, AtBurst{1.3}, kUntimed, 2300.0, AtBurst{3.0}, 4500.0},
                               "Moved 3 of 5 syllables; 2 had no sure onset within 120 ms.\n"},
                      SnapCase{"WiderWindow",
                               {"--window", "250"},
                               {AtBurst{0.5}, AtBurst{1.3}, kUntimed, AtBurst{2.1}, AtBurst{3.0}, 4500.0},
                               "Moved 4 of 5 syllables; 1 had no sure onset within 250 ms.\n"},
                      SnapCase{"NarrowWindow",
                               {"--window=50"},
                               {560.0, 1200.0, kUntimed, 2300.0, AtBurst{3.0}, 4500.0},
                               "Moved 1 of 5 syllables; 4 had no sure onset within 50 ms.\n"},
                      // 200 ms earlier: 360 is 140 ms from its burst, 2100 on one, 2830 170 ms from one.
                      SnapCase{"LagFirst",
                               {"--lag", "200"},
                               {360.0, 1000.0, kUntimed, AtBurst{2.1}, 2830.0, 4300.0},
                               "Every time was first made 200 ms earlier for the lag of the presses.\n"
                               "Moved 1 of 5 syllables; 4 had no sure onset within 120 ms.\n"}),
    [](const ::testing::TestParamInfo<SnapCase>& c) { return std::string(c.param.name); });

TEST(ToolSnap, DryRunPrintsTheMovesAndWritesNothing) {
    const TempDir dir;
    writeBurstWav(dir.file("song.wav"), kSongS, kBurstsS);
    const std::string lyricsFile = dir.file("song.sbt");
    const std::string before = lyricsBytes("WAV", kRecords);
    writeBytes(lyricsFile, before);
    // An hour back, so that a rewrite shows on any file system's clock.
    const auto mtime = std::filesystem::last_write_time(lyricsFile) - std::chrono::hours(1);
    std::filesystem::last_write_time(lyricsFile, mtime);

    const ToolRun run = runTool({"snap", "--dry-run", lyricsFile});

    EXPECT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(readBytes(lyricsFile), before);
    EXPECT_EQ(std::filesystem::last_write_time(lyricsFile), mtime);
    EXPECT_EQ(dir.listing(), "song.sbt song.wav");
    EXPECT_NE(run.out.find("1 Hel  560 ms -> "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2 lo  1200 ms -> "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("5 day  3030 ms -> "), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with("\nMoved 3 of 5 syllables; 2 had no sure onset within 120 ms.\n")) << run.out;
}

struct LeftAloneCase {
    const char* name;
    bool noise;
    float padAmplitude;
    const char* why;
};

class ToolSnapLeftAloneTest : public ::testing::TestWithParam<LeftAloneCase> {};

// Songs whose onsets the snap cannot tell from a syllable's: the times stay after the lag, and the
// summary says why, rather than that no onset was near.
TEST_P(ToolSnapLeftAloneTest, KeepsTheTimesAfterTheLagAndSaysWhy) {
    const LeftAloneCase& c = GetParam();
    const TempDir dir;
    writeBurstWav(dir.file("song.wav"), kSongS, kBurstsS, c.noise, c.padAmplitude);
    writeBytes(dir.file("song.sbt"), lyricsBytes("WAV", kRecords));

    const ToolRun run = runTool({"snap", "--lag", "20", dir.file("song.sbt")});

    EXPECT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(run.out, std::string("Every time was first made 20 ms earlier for the lag of the presses.\n"
                                   "Moved 0 of 5 syllables. ") +
                           c.why + "\n" + dir.file("song.sbt") + "\n");
    EXPECT_EQ(readBytes(dir.file("song.sbt")),
              lyricsBytes("WAV", withTimes({"540", "1180", "", "2280", "3010", "4480"})));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSnapLeftAloneTest,
    ::testing::Values(LeftAloneCase{"ABackingAsLoudAsTheVoice", false, 0.3f,
                                    "The song plays nearly as loud between its syllables as in them, so where they "
                                    "start cannot be told from the backing: every time stays where the lag put it."},
                      LeftAloneCase{"DrumHitsAndNoVoice", true, 0.0f,
                                    "The song holds too little of a voice to find where its syllables start: every "
                                    "time stays where the lag put it."}),
    [](const ::testing::TestParamInfo<LeftAloneCase>& c) { return std::string(c.param.name); });

struct SilenceCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> times;  // the time fields afterwards
    const char* report;
    bool written;
};

void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }

class ToolSnapSilenceTest : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(ToolSnapSilenceTest, KeepsTheTimesAfterTheLag) {
    const SilenceCase& c = GetParam();
    const TempDir dir;
    writeBurstWav(dir.file("quiet.wav"), kSongS, {});
    writeBytes(dir.file("quiet.sbt"), lyricsBytes("WAV", kRecords));
    std::vector<std::string> args{"snap", dir.file("quiet.sbt")};
    args.insert(args.end(), c.options.begin(), c.options.end());

    const ToolRun run = runTool(args);

    EXPECT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(run.out, c.report + (c.written ? dir.file("quiet.sbt") + "\n" : ""));
    EXPECT_EQ(readBytes(dir.file("quiet.sbt")), lyricsBytes("WAV", withTimes(c.times)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolSnapSilenceTest,
                         ::testing::Values(SilenceCase{"NoLag",
                                                       {},
                                                       {"560", "1200", "", "2300", "3030", "4500"},
                                                       "Moved 0 of 5 syllables; 5 had no sure onset within 120 ms.\n",
                                                       false},
                                           // The first time stops at 1 ms: 0 would mean "not timed yet".
                                           SilenceCase{
                                               "LagPastTheStart",
                                               {"--lag", "600"},
                                               {"1", "600", "", "1700", "2430", "3900"},
                                               "Every time was first made 600 ms earlier for the lag of the presses.\n"
                                               "Moved 0 of 5 syllables; 5 had no sure onset within 120 ms.\n",
                                               true}),
                         [](const ::testing::TestParamInfo<SilenceCase>& c) { return std::string(c.param.name); });

// The tag names the audio type; the file on disk differs in letter case from the name the tag
// builds, and the tag is written back as it was, in lower case.
TEST(ToolSnap, FindsTheAudioFileWhateverItsLetterCase) {
    const TempDir dir;
    writeBurstWav(dir.file("MIXED.WAV"), kSongS, kBurstsS);
    writeBytes(dir.file("Mixed.sbt"), lyricsBytes("wav", kRecords));

    const ToolRun run = runTool({"snap", dir.file("Mixed.sbt")});

    EXPECT_EQ(run.code, kExitOk) << run.err;
    const std::vector<Expected> expected{AtBurst{0.5}, AtBurst{1.3}, kUntimed, 2300.0, AtBurst{3.0}, 4500.0};
    const std::vector<std::string> times = checkedTimes(dir.file("Mixed.sbt"), expected);
    EXPECT_EQ(readBytes(dir.file("Mixed.sbt")), lyricsBytes("wav", withTimes(times)));
    EXPECT_EQ(dir.listing(), "MIXED.WAV Mixed.sbt");
}

TEST(ToolSnap, ANeutralLyricsFileSnapsToTheAudioNamed) {
    const TempDir dir;
    writeBurstWav(dir.file("recording.wav"), kSongS, kBurstsS);
    writeBytes(dir.file("neutral.sbt"), lyricsBytes("SBT", kRecords));

    const ToolRun run = runTool({"snap", dir.file("neutral.sbt"), "--audio", dir.file("recording.wav")});

    EXPECT_EQ(run.code, kExitOk) << run.err;
    const std::vector<Expected> expected{AtBurst{0.5}, AtBurst{1.3}, kUntimed, 2300.0, AtBurst{3.0}, 4500.0};
    const std::vector<std::string> times = checkedTimes(dir.file("neutral.sbt"), expected);
    EXPECT_EQ(readBytes(dir.file("neutral.sbt")), lyricsBytes("SBT", withTimes(times)));
}

struct FailureCase {
    const char* name;
    const char* tag;
    const char* audioBytes;  // written as song.wav; nullptr: no audio file
    std::vector<std::string> options;
    int code;
    const char* message;  // in the one line on stderr
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ToolSnapFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ToolSnapFailureTest, SaysWhyAndLeavesTheFileAsItWas) {
    const FailureCase& c = GetParam();
    const TempDir dir;
    if (c.audioBytes != nullptr) writeBytes(dir.file("song.wav"), c.audioBytes);
    const std::string before = lyricsBytes(c.tag, kRecords);
    writeBytes(dir.file("song.sbt"), before);
    const std::string listing = dir.listing();
    std::vector<std::string> args{"snap", dir.file("song.sbt")};
    args.insert(args.end(), c.options.begin(), c.options.end());

    const ToolRun run = runTool(args);

    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(readBytes(dir.file("song.sbt")), before);
    EXPECT_EQ(dir.listing(), listing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSnapFailureTest,
    ::testing::Values(FailureCase{"NeutralTagWithoutAudio", "SBT", nullptr, {}, kExitUnreadable, "--audio FILE"},
                      FailureCase{"MissingAudio", "WAV", nullptr, {}, kExitFindings, "song.WAV: no such file"},
                      FailureCase{"AudioNamedMissing",
                                  "WAV",
                                  nullptr,
                                  {"--audio", "/nonexistent/take.wav"},
                                  kExitFindings,
                                  "/nonexistent/take.wav: no such file"},
                      FailureCase{"NotAudio", "WAV", "these are not samples", {}, kExitFindings, "song.wav"}),
    [](const ::testing::TestParamInfo<FailureCase>& c) { return std::string(c.param.name); });

TEST(ToolSnap, AMissingLyricsFileExitsTwo) {
    const TempDir dir;
    const ToolRun run = runTool({"snap", dir.file("gone.sbt")});
    EXPECT_EQ(run.code, kExitUnreadable);
    EXPECT_NE(run.err.find("gone.sbt"), std::string::npos) << run.err;
    EXPECT_EQ(dir.listing(), "");
}

}  // namespace
}  // namespace syllabeat::lyricstool
