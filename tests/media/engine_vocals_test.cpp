// The vocals setting through the real engine: what the null output rendered of a song made
// by the test, its centred voice measured at each setting, speed and key against the same
// song played with the whole voice.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <ostream>

#include "centre_voice_song.h"
#include "engine_harness.h"
#include "media/engine.h"
#include "media/engine_format.h"
#include "media/null_output.h"

namespace syllabeat::media {
namespace {

using testing::waitUntil;

constexpr double kSongSeconds = 6.0;

class EngineVocals : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_stereo = m_folder.filePath(QStringLiteral("stereo.wav"));
        m_mono = m_folder.filePath(QStringLiteral("mono.wav"));
        m_song = testing::centreVoiceSong(kSongSeconds);
        ASSERT_TRUE(testing::writeStereoWav(m_stereo, m_song));
        ASSERT_TRUE(testing::writeStereoWav(m_mono, testing::centreVoiceSong(kSongSeconds, true)));
    }

    struct Played {
        std::vector<float> samples;  // what the output rendered, from the song's first sound on
        bool mono = false;
    };
    // Plays `path` from its start at this speed, key and vocals until `untilSeconds` of it were
    // heard. `changeAt`: the vocals are set to `changeTo` once that much was heard.
    Played play(const QString& path, double rate, int key, int vocals, double untilSeconds, double changeAt = -1,
                int changeTo = 100) {
        NullOutputCapture capture(int64_t{20} * kSampleRate);
        Played played;
        {
            AudioEngine engine(OutputKind::Null, {}, nullptr, [&] { return std::make_unique<NullOutput>(&capture); });
            engine.setRate(rate);
            engine.setKey(key);
            engine.setVocals(vocals);
            EXPECT_EQ(engine.vocals(), vocals);
            const Outcome opened = engine.setFile(path);
            EXPECT_TRUE(opened.ok()) << opened.error.toStdString();
            EXPECT_TRUE(engine.play().ok());
            if (changeAt >= 0) {
                EXPECT_TRUE(waitUntil([&] { return engine.position() >= changeAt; }));
                m_changedAtFrame = capture.frames.load(std::memory_order_acquire);
                engine.setVocals(changeTo);
            }
            EXPECT_TRUE(waitUntil([&] { return engine.position() >= untilSeconds; }, 15000));
            played.mono = engine.songIsMono();
        }
        const int64_t frames = capture.frames.load(std::memory_order_acquire);
        int64_t first = 0;
        while (first < frames && capture.samples[2 * first] == 0.0f && capture.samples[2 * first + 1] == 0.0f) ++first;
        m_changedAtFrame -= first;
        played.samples.assign(capture.samples.begin() + 2 * first, capture.samples.begin() + 2 * frames);
        return played;
    }

    QTemporaryDir m_folder;
    QString m_stereo;
    QString m_mono;
    std::vector<float> m_song;
    int64_t m_changedAtFrame = 0;
};

struct Setting {
    const char* name;
    double rate;
    int key;
};

void PrintTo(const Setting& setting, std::ostream* os) { *os << setting.name; }

class EngineVocalsSetting : public EngineVocals, public ::testing::WithParamInterface<Setting> {};

TEST_P(EngineVocalsSetting, NoVoiceLowersTheCentreAndKeepsTheSidesAndTheBass) {
    const Setting& s = GetParam();
    const Played whole = play(m_stereo, s.rate, s.key, 100, 2.5);
    const Played lowered = play(m_stereo, s.rate, s.key, 0, 2.5);
    // A second from half a second in: SoundTouch has settled, the song still plays.
    const size_t from = kSampleRate / 2;
    const size_t count = kSampleRate;
    ASSERT_GE(whole.samples.size(), 2 * (from + count));
    ASSERT_GE(lowered.samples.size(), 2 * (from + count));
    const double pitch = std::pow(2.0, s.key / 12.0);
    auto db = [&](double hz) {
        return testing::decibels(testing::bandPower(lowered.samples, from, count, hz * pitch),
                                 testing::bandPower(whole.samples, from, count, hz * pitch));
    };
    double loudestVoice = -1000.0;
    for (const double hz : testing::kVoiceHz) loudestVoice = std::max(loudestVoice, db(hz));
    RecordProperty("voice_db", std::to_string(loudestVoice));
    EXPECT_LE(loudestVoice, -15.0);
    EXPECT_NEAR(db(testing::kLeftHz), 0.0, 3.0);
    EXPECT_NEAR(db(testing::kRightHz), 0.0, 3.0);
    EXPECT_NEAR(db(testing::kBassHz), 0.0, 3.0);
    EXPECT_FALSE(lowered.mono);
}

INSTANTIATE_TEST_SUITE_P(Settings, EngineVocalsSetting,
                         ::testing::Values(Setting{"normal", 1.0, 0}, Setting{"speed_1_5", 1.5, 0},
                                           Setting{"key_up_2", 1.0, 2}),
                         [](const auto& setting) { return std::string(setting.param.name); });

// The file's 16-bit samples as the decoder hands them.
std::vector<float> asDecoded(const std::vector<float>& song) {
    std::vector<float> decoded(song.size());
    for (size_t i = 0; i < song.size(); ++i)
        decoded[i] = static_cast<float>(std::lround(std::clamp(song[i], -1.0f, 1.0f) * 32767.0f)) / 32768.0f;
    return decoded;
}

TEST_F(EngineVocals, TheWholeVoicePlaysTheSongBitForBit) {
    const Played played = play(m_stereo, 1.0, 0, 100, 1.5);
    const std::vector<float> decoded = asDecoded(m_song);
    ASSERT_GE(played.samples.size(), size_t{2 * kSampleRate});
    // The song's first frame is silent on both sides: the capture begins at its second.
    EXPECT_TRUE(std::equal(played.samples.begin(), played.samples.begin() + 2 * kSampleRate, decoded.begin() + 2));
}

TEST_F(EngineVocals, AMonoSongPlaysAsItIsAtNoVoiceAndIsSaidToBeMono) {
    const Played whole = play(m_mono, 1.0, 0, 100, 1.5);
    const Played lowered = play(m_mono, 1.0, 0, 0, 1.5);
    const size_t frames = kSampleRate;
    ASSERT_GE(lowered.samples.size(), 2 * frames);
    ASSERT_GE(whole.samples.size(), 2 * frames);
    EXPECT_TRUE(std::equal(lowered.samples.begin(), lowered.samples.begin() + 2 * frames, whole.samples.begin()));
    EXPECT_TRUE(lowered.mono);
    EXPECT_TRUE(whole.mono);
}

// A change while the song plays is heard at once, not after the second the engine holds ready,
// and without a click: no step from one sample to the next beyond the song's own.
TEST_F(EngineVocals, AChangeWhilePlayingIsHeardWithinAFractionOfASecondWithoutAClick) {
    const Played played = play(m_stereo, 1.0, 0, 100, 3.0, 1.0, 0);
    const size_t from = static_cast<size_t>(m_changedAtFrame) + kSampleRate / 4;
    const size_t count = kSampleRate / 2;
    ASSERT_GE(played.samples.size(), 2 * (from + count));
    const size_t before = kSampleRate / 4;
    for (const double hz : testing::kVoiceHz) {
        const double db = testing::decibels(testing::bandPower(played.samples, from, count, hz),
                                            testing::bandPower(played.samples, before, count, hz));
        EXPECT_LE(db, -15.0) << hz << " Hz";
    }
    double songStep = 0.0, playedStep = 0.0;
    for (size_t i = 2; i < m_song.size(); ++i)
        songStep = std::max(songStep, double(std::fabs(m_song[i] - m_song[i - 2])));
    for (size_t i = 2; i < played.samples.size(); ++i)
        playedStep = std::max(playedStep, double(std::fabs(played.samples[i] - played.samples[i - 2])));
    EXPECT_LE(playedStep, songStep * 1.1);
}

}  // namespace
}  // namespace syllabeat::media
