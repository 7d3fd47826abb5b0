// The vocal reduction on its own: how much quieter the centred voice gets at a setting, while
// the instruments panned aside and the centred bass stay; the song untouched at full voice
// and when its channels are the same.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "centre_voice_song.h"
#include "media/vocal_reduction.h"

namespace syllabeat::media {
namespace {

using namespace testing;

constexpr int kBlockFrames = 512;

void processInBlocks(VocalReduction& reduction, std::vector<float>& samples) {
    const int frames = static_cast<int>(samples.size() / 2);
    for (int at = 0; at < frames; at += kBlockFrames)
        reduction.process(samples.data() + 2 * at, std::min(kBlockFrames, frames - at));
}

struct Levels {
    double worstVoiceDb;  // the partial lowered least
    double bestVoiceDb;   // the partial lowered most
    double leftDb;
    double rightDb;
    double bassDb;
};

// Each part's level after the reduction against the song's own, over the song's second half.
Levels measure(const std::vector<float>& before, const std::vector<float>& after) {
    const size_t frames = before.size() / 2;
    const size_t from = frames / 2;
    const size_t count = frames - from;
    auto db = [&](double hz) {
        return decibels(bandPower(after, from, count, hz), bandPower(before, from, count, hz));
    };
    Levels levels{-1000.0, 1000.0, db(kLeftHz), db(kRightHz), db(kBassHz)};
    for (const double hz : kVoiceHz) {
        levels.worstVoiceDb = std::max(levels.worstVoiceDb, db(hz));
        levels.bestVoiceDb = std::min(levels.bestVoiceDb, db(hz));
    }
    return levels;
}

struct Setting {
    const char* name;
    int keep;
    double voiceAtMostDb;
    double voiceAtLeastDb;
};

void PrintTo(const Setting& setting, std::ostream* os) { *os << setting.name; }

class VocalReductionSetting : public ::testing::TestWithParam<Setting> {};

TEST_P(VocalReductionSetting, LowersTheCentredVoiceAndKeepsTheRest) {
    const Setting& s = GetParam();
    const std::vector<float> song = centreVoiceSong(2.0);
    std::vector<float> out = song;
    VocalReduction reduction;
    reduction.setKeep(s.keep);
    reduction.snap();
    processInBlocks(reduction, out);
    const Levels levels = measure(song, out);
    RecordProperty("voice_db", std::to_string(levels.worstVoiceDb));
    RecordProperty("side_db", std::to_string(std::min(levels.leftDb, levels.rightDb)));
    RecordProperty("bass_db", std::to_string(levels.bassDb));
    EXPECT_LE(levels.worstVoiceDb, s.voiceAtMostDb);
    EXPECT_GE(levels.bestVoiceDb, s.voiceAtLeastDb);
    // The instruments panned aside, counted over both loudspeakers, and the bass stay.
    EXPECT_NEAR(levels.leftDb, 0.0, 3.0);
    EXPECT_NEAR(levels.rightDb, 0.0, 3.0);
    EXPECT_NEAR(levels.bassDb, 0.0, 3.0);
    EXPECT_EQ(reduction.channels(), VocalReduction::Channels::Differ);
}

// Keeping 50 % of the voice's amplitude lowers it by 6 dB.
INSTANTIATE_TEST_SUITE_P(Settings, VocalReductionSetting,
                         ::testing::Values(Setting{"none_kept", 0, -15.0, -200.0}, Setting{"half_kept", 50, -4.5, -7.5},
                                           Setting{"most_kept", 80, -1.0, -3.0}),
                         [](const auto& setting) { return std::string(setting.param.name); });

TEST(VocalReduction, AtFullVoiceTheSongPassesBitForBit) {
    const std::vector<float> song = centreVoiceSong(1.0);
    std::vector<float> out = song;
    VocalReduction reduction;
    processInBlocks(reduction, out);
    EXPECT_EQ(out, song);
}

TEST(VocalReduction, BackAtFullVoiceTheSongPassesBitForBitOnceTheGlideIsOver) {
    std::vector<float> first = centreVoiceSong(0.5);
    VocalReduction reduction;
    reduction.setKeep(30);
    reduction.snap();
    processInBlocks(reduction, first);
    reduction.setKeep(VocalReduction::kFullVoice);
    std::vector<float> glide(2 * VocalReduction::kRampFrames, 0.1f);
    for (size_t i = 0; i < glide.size(); i += 2) glide[i] = -0.1f;
    reduction.process(glide.data(), VocalReduction::kRampFrames);
    const std::vector<float> song = centreVoiceSong(1.0);
    std::vector<float> out = song;
    processInBlocks(reduction, out);
    EXPECT_EQ(out, song);
}

TEST(VocalReduction, AMonoSongPlaysAsItIsAndIsSaidToBeMono) {
    const std::vector<float> song = centreVoiceSong(1.0, true);
    std::vector<float> out = song;
    VocalReduction reduction;
    reduction.setKeep(0);
    reduction.snap();
    processInBlocks(reduction, out);
    EXPECT_EQ(out, song);
    EXPECT_EQ(reduction.channels(), VocalReduction::Channels::Identical);
}

TEST(VocalReduction, SilenceSaysNothingOfTheChannels) {
    std::vector<float> silence(2 * 44100, 0.0f);
    VocalReduction reduction;
    processInBlocks(reduction, silence);
    EXPECT_EQ(reduction.channels(), VocalReduction::Channels::Unknown);
}

// A new setting glides: no step from one sample to the next larger than the song's own.
TEST(VocalReduction, ANewSettingGlidesWithoutAStep) {
    const std::vector<float> song = centreVoiceSong(1.0);
    std::vector<float> out = song;
    VocalReduction reduction;
    const int frames = static_cast<int>(song.size() / 2);
    for (int at = 0; at < frames; at += kBlockFrames) {
        if (at == 20 * kBlockFrames) reduction.setKeep(0);
        reduction.process(out.data() + 2 * at, std::min(kBlockFrames, frames - at));
    }
    double largestSongStep = 0.0, largestStep = 0.0;
    for (size_t i = 2; i < song.size(); ++i) {
        largestSongStep = std::max(largestSongStep, double(std::fabs(song[i] - song[i - 2])));
        largestStep = std::max(largestStep, double(std::fabs(out[i] - out[i - 2])));
    }
    EXPECT_LE(largestStep, largestSongStep * 1.1);
}

}  // namespace
}  // namespace syllabeat::media
