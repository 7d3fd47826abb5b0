// The start snap's rules that hold whatever its model scores: only candidates in the window and
// strictly between the neighbours are taken, a time with none keeps its place, a song's times
// stay in order and never share a start; and the parts it weighs: the kind of a syllable's
// first letter and the song's loudness frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "analysis/level_track.h"
#include "analysis/start_features.h"
#include "analysis/start_snap.h"

namespace syllabeat::analysis {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Candidates of a voice alone: silence between its syllables, its sound pitched.
StartEvidence candidatesAt(const std::vector<double>& timesS) {
    StartEvidence evidence;
    evidence.pitchedShare = 1.0f;
    for (const double t : timesS) evidence.candidates.push_back({t, 1.0f, 1.0f});
    return evidence;
}

struct BoundRow {
    const char* name;
    std::vector<double> candidatesS;
    double timeS, lowerS, upperS;
    double expectedS;
};

const BoundRow kBounds[] = {
    {"no candidate: the time stays", {}, 1.0, -kInf, kInf, 1.0},
    {"the one candidate in the window", {0.5, 1.08, 1.6}, 1.0, -kInf, kInf, 1.08},
    {"a candidate just past the window is not taken", {0.879, 1.121}, 1.0, -kInf, kInf, 1.0},
    {"at the previous syllable's time: not taken", {0.95}, 1.0, 0.95, kInf, 1.0},
    {"at the next syllable's time: not taken", {1.05}, 1.0, -kInf, 1.05, 1.0},
    {"the one left between the neighbours", {0.95, 1.02, 1.09}, 1.0, 0.96, 1.05, 1.02},
};

TEST(StartSnap, TakesOnlyACandidateInTheWindowBetweenTheNeighbours) {
    for (const BoundRow& row : kBounds) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(snapToStart(candidatesAt(row.candidatesS), row.timeS, FirstSound::Vowel, row.lowerS,
                                     row.upperS, kSnapWindowS, kNoGate),
                         row.expectedS);
    }
}

TEST(StartSnap, ASongsTimesStayInOrderAndNeverShareAStart) {
    const StartEvidence evidence = candidatesAt({1.005, 2.0});
    const std::vector<double> times{1.00, 1.01, 1.95};
    const std::vector<FirstSound> sounds(times.size(), FirstSound::Stop);
    const std::vector<double> snapped = snapTimesToStarts(evidence, times, sounds, kSnapWindowS, kNoGate);
    // The first takes the start they both reach; the second must lie after it and stays.
    EXPECT_EQ(snapped, (std::vector<double>{1.005, 1.01, 2.0}));
}

TEST(StartSnap, ALoneCandidateIsALikelyStartAndOnlyThoseInTheSpanAreGiven) {
    const StartEvidence evidence = candidatesAt({0.4, 1.0, 2.5});
    EXPECT_EQ(likelyStarts(evidence, 0.5, 3.0, FirstSound::Other, kNoGate), (std::vector<double>{1.0, 2.5}));
    EXPECT_TRUE(likelyStarts(evidence, 1.1, 2.4, FirstSound::Other, kNoGate).empty());
}

struct GateRow {
    const char* name;
    double score, rivalScore;
    StartGate gate;
    bool passes;
};

TEST(StartGate, PassesAPickThatScoresHighEnoughAndLeadsItsRivalByTheMargin) {
    const GateRow rows[] = {
        {"high and far ahead", 3.0, -2.0, {1.0, 4.0}, true},
        {"on the least score, lead on the margin", 1.0, -3.0, {1.0, 4.0}, true},
        {"below the least score", 0.9, -9.0, {1.0, 4.0}, false},
        {"a rival scored alike", 3.0, 2.5, {1.0, 4.0}, false},
        {"no rival at all", 1.5, -kInf, {1.0, 4.0}, true},
        {"no gate", -5.0, -5.0, kNoGate, true},
    };
    for (const GateRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ((StartPick{1.0, row.score, row.rivalScore}.passes(row.gate)), row.passes);
    }
}

TEST(StartGate, AnUnsurePickLeavesTheTimeAndIsNoLikelyStart) {
    const StartEvidence evidence = candidatesAt({1.05, 2.0});
    const StartGate refuses{kInf, kInf};
    EXPECT_DOUBLE_EQ(snapToStart(evidence, 1.0, FirstSound::Vowel, -kInf, kInf, kSnapWindowS, refuses), 1.0);
    EXPECT_DOUBLE_EQ(snapToStart(evidence, 1.0, FirstSound::Vowel, -kInf, kInf, kSnapWindowS, kNoGate), 1.05);
    const std::vector<double> times{1.0, 1.95};
    const std::vector<FirstSound> sounds(times.size(), FirstSound::Vowel);
    EXPECT_EQ(snapTimesToStarts(evidence, times, sounds, kSnapWindowS, refuses), times);
    EXPECT_TRUE(likelyStarts(evidence, 0.0, 3.0, FirstSound::Vowel, refuses).empty());
}

TEST(StartGate, ARivalIsACandidateMoreThanTwentyMillisecondsFromTheBest) {
    // Two candidates 10 ms apart are one start: no rival. A third 60 ms on is one.
    const std::optional<StartPick> alone = bestStart(candidatesAt({1.0, 1.01}), 1.02, FirstSound::Vowel);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->rivalScore, -kInf);
    const std::optional<StartPick> rivalled = bestStart(candidatesAt({1.0, 1.01, 1.06}), 1.02, FirstSound::Vowel);
    ASSERT_TRUE(rivalled);
    EXPECT_GT(rivalled->rivalScore, -kInf);
    EXPECT_LE(rivalled->rivalScore, rivalled->score);
}

struct SongRow {
    const char* name;
    float quietUnderLoudDb;
    float pitchedShare;
    bool snaps;
};

// The songs the snap moves times on: a voice alone or over a backing kept well under it.
const SongRow kSongs[] = {
    {"a voice alone, silence between its phrases", -160.0f, 0.80f, true},
    {"a voice over a pad 36 dB under it", -36.0f, 0.70f, true},
    {"one spoken word with a long hiss", -160.0f, 0.33f, true},
    {"a backing as loud as the voice", -12.0f, 0.50f, false},
    {"a sparse drum kit over a bass line, under a voice", -29.0f, 0.35f, false},
    {"drums alone, silent between the hits", -160.0f, 0.14f, false},
};

TEST(StartSnap, MovesTimesOnlyOnAVoiceAloneOrOverABackingWellUnderIt) {
    for (const SongRow& row : kSongs) {
        SCOPED_TRACE(row.name);
        StartEvidence evidence = candidatesAt({1.05});
        evidence.quietDb = row.quietUnderLoudDb;  // under a loud of 0 dB
        evidence.pitchedShare = row.pitchedShare;
        EXPECT_EQ(evidence.voiceStandsAlone(), row.snaps);
        // No gate: the song, not the model's sureness, decides here.
        EXPECT_DOUBLE_EQ(snapToStart(evidence, 1.0, FirstSound::Vowel, -kInf, kInf, kSnapWindowS, kNoGate),
                         row.snaps ? 1.05 : 1.0);
        EXPECT_EQ(likelyStarts(evidence, 0.0, 2.0, FirstSound::Vowel, kNoGate).size(), row.snaps ? 1u : 0u);
    }
}

struct SoundRow {
    std::u32string text;
    FirstSound expected;
};

TEST(FirstSound, IsTheKindOfTheFirstLetter) {
    const SoundRow rows[] = {
        {U"amor", FirstSound::Vowel},     {U"\u00c9t\u00e9", FirstSound::Vowel},
        {U"\u00f6l", FirstSound::Vowel},  {U"moon", FirstSound::Nasal},
        {U"\u00d1a", FirstSound::Nasal},  {U"sun", FirstSound::Hiss},
        {U"\u0160to", FirstSound::Hiss},  {U"zon", FirstSound::Hiss},
        {U"Top", FirstSound::Stop},       {U"dich", FirstSound::Stop},
        {U"love", FirstSound::Liquid},    {U"we", FirstSound::Liquid},
        {U"  \"(la", FirstSound::Liquid}, {U"", FirstSound::Other},
        {U"\u65e5", FirstSound::Other},   {U"123", FirstSound::Other},
    };
    for (const SoundRow& row : rows) {
        EXPECT_EQ(firstSoundOf(std::vector<char32_t>(row.text.begin(), row.text.end())), row.expected)
            << std::string(row.text.begin(), row.text.end());
    }
}

TEST(LevelTrack, GivesEachFrameItsLevelAndTheMeanHighestAndLowestOverAStretch) {
    constexpr int rate = 22050;
    std::vector<float> samples(rate, 0.0f);  // one second: silence, then a sine of amplitude 0.5
    for (std::size_t i = rate / 2; i < samples.size(); ++i) {
        samples[i] = 0.5f * float(std::sin(2.0 * 3.14159265358979 * 441.0 * double(i) / rate));
    }
    const LevelTrack track = levelTrack(samples, rate);
    EXPECT_NEAR(track.frameS, 0.0025, 0.0001);
    EXPECT_FLOAT_EQ(track.maxDb(0.0, 0.45), -180.0f);
    // RMS 0.5 / sqrt 2: -9.03 dBFS.
    EXPECT_NEAR(track.meanDb(0.6, 0.9), -9.03f, 0.1f);
    EXPECT_NEAR(track.maxDb(0.3, 0.7), -9.03f, 0.5f);  // a frame holds no whole number of periods
    EXPECT_FLOAT_EQ(track.minDb(0.3, 0.7), -180.0f);
    EXPECT_FLOAT_EQ(track.meanDb(2.0, 3.0), -180.0f);  // past the end
    EXPECT_FLOAT_EQ(track.meanDb(-1.0, -0.5), -180.0f);
}

}  // namespace
}  // namespace syllabeat::analysis
