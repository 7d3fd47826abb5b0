// A song's file and its guide through the real engine on the null output: a 440 Hz tone as
// the instrumental, an 880 Hz tone (at another sample rate) as the vocals. What the output
// rendered shows the switch in both directions within a few buffers, faded without a click
// or a silent gap, at every speed and key; the position goes on as if nothing happened.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include "centre_voice_song.h"
#include "engine_harness.h"
#include "generated_wav.h"
#include "media/engine.h"
#include "media/engine_format.h"
#include "media/null_output.h"
#include "media_fixtures.h"

namespace syllabeat::media {
namespace {

using testing::steadySeconds;
using testing::waitUntil;

constexpr double kFileHz = 440.0;
constexpr double kGuideHz = 880.0;
constexpr double kLevel = 0.3;
// The longest time from the switch to the guide being the louder one: the next buffer the
// output takes, and half the fade.
constexpr int kSwitchBudgetFrames = kSampleRate / 20;  // 50 ms
constexpr int kWindowFrames = 441;                     // 10 ms windows

// Power of one frequency over a window of the left channel (Hann-windowed Goertzel).
double tonePower(const std::vector<float>& interleaved, int64_t first, int frames, double hz) {
    const double w = 2.0 * std::numbers::pi * hz / kSampleRate;
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (frames - 1));
        const double s = hann * interleaved[static_cast<size_t>(2 * (first + i))] + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
}

double rms(const std::vector<float>& interleaved, int64_t first, int frames) {
    double sum = 0.0;
    for (int64_t k = 2 * first; k < 2 * (first + frames); ++k)
        sum += double(interleaved[size_t(k)]) * interleaved[size_t(k)];
    return std::sqrt(sum / (2.0 * frames));
}

struct Setting {
    const char* name;
    double rate;
    int key;
};

void PrintTo(const Setting& setting, std::ostream* os) { *os << setting.name; }

class EngineGuide : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_file = m_folder.filePath(QStringLiteral("instrumental.wav"));
        m_guide = m_folder.filePath(QStringLiteral("vocals.wav"));
        m_shortGuide = m_folder.filePath(QStringLiteral("short vocals.wav"));
        ASSERT_TRUE(testing::writeWav(m_file, {{6.0, kLevel, kLevel, kFileHz}}));
        // Another rate than the engine's: the decoder brings it to the engine's.
        ASSERT_TRUE(testing::writeWav(m_guide, {{6.0, kLevel, kLevel, kGuideHz}}, 48000));
        ASSERT_TRUE(testing::writeWav(m_shortGuide, {{2.0, kLevel, kLevel, kGuideHz}}));
    }

    std::unique_ptr<AudioEngine> makeEngine() {
        return std::make_unique<AudioEngine>(OutputKind::Null, QStringList{}, nullptr,
                                             [this] { return std::make_unique<NullOutput>(&m_capture); });
    }

    // Which tone the window starting at `first` holds: +1 the guide's, -1 the file's, 0 both
    // or neither. The tones are those of the key asked for.
    int toneAt(int64_t first, int key) const {
        const double pitch = std::pow(2.0, key / 12.0);
        const double file = tonePower(m_capture.samples, first, kWindowFrames, kFileHz * pitch);
        const double guide = tonePower(m_capture.samples, first, kWindowFrames, kGuideHz * pitch);
        if (guide > 10.0 * file) return 1;
        if (file > 10.0 * guide) return -1;
        return 0;
    }

    // The first frame from `from` on at which a window holds this tone throughout the next 50 ms.
    int64_t toneFrom(int64_t from, int tone, int key) const {
        const int64_t end = m_capture.frames.load() - kSwitchBudgetFrames;
        for (int64_t at = from; at < end; at += kWindowFrames / 4) {
            bool steady = true;
            for (int64_t k = at; k < at + kSwitchBudgetFrames && steady; k += kWindowFrames)
                steady = toneAt(k, key) == tone;
            if (steady) return at;
        }
        return -1;
    }

    // The switch at `switchFrame` went from the tone `before` to `after` in time, heard all
    // along (no silent window) and without a step larger than the tones' own.
    void expectSwitch(int64_t switchFrame, int before, int after, int key, const char* what) {
        SCOPED_TRACE(what);
        const int64_t reached = toneFrom(switchFrame - kSwitchBudgetFrames, after, key);
        ASSERT_GE(reached, 0) << "the tone never changed";
        ::testing::Test::RecordProperty(std::string("switch_ms_") + what,
                                        std::to_string((reached - switchFrame) * 1000 / kSampleRate));
        EXPECT_LE(reached - switchFrame, kSwitchBudgetFrames)
            << "heard " << (reached - switchFrame) * 1000 / kSampleRate << " ms after the switch";
        // Before the switch the old tone held; the change is not heard before it was asked for.
        EXPECT_EQ(toneAt(switchFrame - 3 * kWindowFrames, key), before);
        double sharpest = 0.0;
        for (int64_t at = switchFrame - kSwitchBudgetFrames; at < reached + kSwitchBudgetFrames; at += kWindowFrames) {
            EXPECT_GT(rms(m_capture.samples, at, kWindowFrames), kLevel / 3.0)
                << "a silent gap at " << (at - switchFrame) * 1000 / kSampleRate << " ms from the switch";
            for (int64_t i = at + 1; i < at + kWindowFrames; ++i) {
                const auto x = [&](int64_t frame) { return double(m_capture.samples[size_t(2 * frame)]); };
                sharpest = std::max(sharpest, std::fabs(x(i + 1) - 2.0 * x(i) + x(i - 1)));
            }
        }
        // A click is a bend no tone makes: the guide's tone bends by at most level * w^2 a
        // sample (w = 2 pi 880 Hz / 44100 Hz, times the key's factor); a switch without a
        // fade bends by what the two tones' slopes differ, several times that.
        const double w = 2.0 * std::numbers::pi * kGuideHz * std::pow(2.0, key / 12.0) / kSampleRate;
        EXPECT_LT(sharpest, 2.0 * kLevel * w * w) << "a click";
    }

    QTemporaryDir m_folder;
    QString m_file;
    QString m_guide;
    QString m_shortGuide;
    NullOutputCapture m_capture{int64_t{30} * kSampleRate};
};

class EngineGuideSetting : public EngineGuide, public ::testing::WithParamInterface<Setting> {};

TEST_P(EngineGuideSetting, TheGuideIsHeardInPlaceAtOnceAndTheFileAgain) {
    const Setting& s = GetParam();
    int64_t toGuide = 0;
    int64_t toFile = 0;
    std::vector<std::pair<double, double>> readings;  // steady seconds, position
    {
        auto engine = makeEngine();
        engine->setRate(s.rate);
        engine->setKey(s.key);
        ASSERT_TRUE(engine->setFile(m_file).ok());
        ASSERT_TRUE(engine->setGuideFile(m_guide).ok());
        EXPECT_EQ(engine->guideFile(), m_guide);
        EXPECT_FALSE(engine->guideHeard());
        ASSERT_TRUE(engine->play().ok());
        const auto follow = [&](double until) {
            return waitUntil(
                [&] {
                    readings.emplace_back(steadySeconds(), engine->position());
                    return readings.back().second >= until;
                },
                15000);
        };
        ASSERT_TRUE(follow(1.0));
        toGuide = m_capture.frames.load();
        engine->setGuideHeard(true);
        EXPECT_TRUE(engine->guideHeard());
        ASSERT_TRUE(follow(1.6));
        toFile = m_capture.frames.load();
        engine->setGuideHeard(false);
        ASSERT_TRUE(follow(2.2));
    }
    expectSwitch(toGuide, -1, 1, s.key, "to_guide");
    expectSwitch(toFile, 1, -1, s.key, "to_file");
    // The highlight's clock: never back, never ahead of the time that passed by more than
    // the output's buffer.
    for (size_t i = 1; i < readings.size(); ++i) {
        const double moved = readings[i].second - readings[i - 1].second;
        ASSERT_GE(moved, 0.0) << "the position went back at " << readings[i].second;
        ASSERT_LE(moved, (readings[i].first - readings[i - 1].first) * s.rate + 0.015)
            << "the position jumped at " << readings[i].second;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, EngineGuideSetting,
                         ::testing::Values(Setting{"normal", 1.0, 0}, Setting{"half_speed", 0.5, 0},
                                           Setting{"double_speed", 2.0, 0}, Setting{"key_up_3", 1.0, 3}),
                         [](const auto& setting) { return std::string(setting.param.name); });

TEST_F(EngineGuide, ASeekWithTheGuideOnPlaysTheGuideThereAndAPauseKeepsIt) {
    int64_t afterSeek = 0;
    int64_t afterResume = 0;
    {
        auto engine = makeEngine();
        ASSERT_TRUE(engine->setFile(m_file).ok());
        ASSERT_TRUE(engine->setGuideFile(m_guide).ok());
        engine->setGuideHeard(true);
        ASSERT_TRUE(engine->play().ok());
        ASSERT_TRUE(waitUntil([&] { return engine->position() >= 0.5; }));
        engine->seek(4.0);
        afterSeek = m_capture.frames.load();
        ASSERT_TRUE(waitUntil([&] { return engine->position() >= 4.3; }));
        EXPECT_LT(engine->position(), 4.6);
        engine->pause();
        engine->setGuideHeard(false);
        engine->setGuideHeard(true);
        ASSERT_TRUE(engine->play().ok());
        afterResume = m_capture.frames.load();
        ASSERT_TRUE(waitUntil([&] { return engine->position() >= 4.6; }));
    }
    // From the seek's first sound on, the guide and nothing else.
    const int64_t heard = toneFrom(afterSeek, 1, 0);
    ASSERT_GE(heard, 0);
    EXPECT_LE(heard - afterSeek, kSwitchBudgetFrames + NullOutput::kBufferFrames);
    for (int64_t at = heard; at < afterResume - kSwitchBudgetFrames; at += kWindowFrames) {
        if (rms(m_capture.samples, at, kWindowFrames) > kLevel / 3.0) {
            ASSERT_EQ(toneAt(at, 0), 1) << at - afterSeek;
        }
    }
    EXPECT_GE(toneFrom(afterResume, 1, 0), 0);
}

// A guide given while the file plays joins it where the output is: the position goes on
// without a jump, and the guide is then heard in place like one given before the play.
TEST_F(EngineGuide, AGuideSetWhilePlayingJoinsInPlace) {
    int64_t toGuide = 0;
    std::vector<std::pair<double, double>> readings;  // steady seconds, position
    {
        auto engine = makeEngine();
        ASSERT_TRUE(engine->setFile(m_file).ok());
        ASSERT_TRUE(engine->play().ok());
        const auto follow = [&](double until) {
            return waitUntil([&] {
                readings.emplace_back(steadySeconds(), engine->position());
                return readings.back().second >= until;
            });
        };
        ASSERT_TRUE(follow(0.6));
        ASSERT_TRUE(engine->setGuideFile(m_guide).ok());
        ASSERT_TRUE(follow(1.0));
        toGuide = m_capture.frames.load();
        engine->setGuideHeard(true);
        ASSERT_TRUE(follow(1.4));
    }
    expectSwitch(toGuide, -1, 1, 0, "to_guide");
    for (size_t i = 1; i < readings.size(); ++i) {
        const double moved = readings[i].second - readings[i - 1].second;
        ASSERT_GE(moved, 0.0) << "the position went back at " << readings[i].second;
        ASSERT_LE(moved, readings[i].first - readings[i - 1].first + 0.015)
            << "the position jumped at " << readings[i].second;
    }
}

struct LengthCase {
    const char* name;
    double fileSeconds;
    double guideSeconds;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class EngineGuideLength : public EngineGuide, public ::testing::WithParamInterface<LengthCase> {};

// The longer one is the song's length; the shorter one is silent past its end while the
// position and the other one go on.
TEST_P(EngineGuideLength, TheLongerIsTheSongAndTheShorterIsSilentPastItsEnd) {
    const LengthCase& c = GetParam();
    const QString file = m_folder.filePath(QStringLiteral("file.wav"));
    const QString guide = m_folder.filePath(QStringLiteral("guide.wav"));
    ASSERT_TRUE(testing::writeWav(file, {{c.fileSeconds, kLevel, kLevel, kFileHz}}));
    ASSERT_TRUE(testing::writeWav(guide, {{c.guideSeconds, kLevel, kLevel, kGuideHz}}));
    const double shorter = std::min(c.fileSeconds, c.guideSeconds);
    const double longer = std::max(c.fileSeconds, c.guideSeconds);
    int64_t fileHeardAt = 0;
    int64_t guideHeardAt = 0;
    {
        auto engine = makeEngine();
        ASSERT_TRUE(engine->setFile(file).ok());
        QSignalSpy lengths(engine.get(), &MediaPlayer::durationChanged);
        ASSERT_TRUE(engine->setGuideFile(guide).ok());
        EXPECT_NEAR(engine->duration(), longer, 0.01);
        EXPECT_EQ(lengths.count(), c.guideSeconds > c.fileSeconds ? 1 : 0);
        engine->setPosition(shorter + 0.3);
        ASSERT_TRUE(engine->play().ok());
        fileHeardAt = m_capture.frames.load();
        ASSERT_TRUE(waitUntil([&] { return engine->position() >= shorter + 0.6; }));
        guideHeardAt = m_capture.frames.load();
        engine->setGuideHeard(true);
        ASSERT_TRUE(waitUntil([&] { return engine->playState() == kStopped; }, 5000));
        EXPECT_NEAR(engine->position(), longer, 0.05);
    }
    // Past the shorter one's end only the longer one sounds, whichever is heard.
    const int fileTone = c.fileSeconds > c.guideSeconds ? -1 : 0;
    const int guideTone = c.guideSeconds > c.fileSeconds ? 1 : 0;
    const int64_t fileFrom = fileHeardAt + kSwitchBudgetFrames;
    const int64_t guideFrom = guideHeardAt + kSwitchBudgetFrames;
    const double fileLevel = rms(m_capture.samples, fileFrom, kWindowFrames * 5);
    const double guideLevel = rms(m_capture.samples, guideFrom, kWindowFrames * 5);
    if (fileTone == 0)
        EXPECT_LT(fileLevel, 0.001);
    else
        EXPECT_EQ(toneAt(fileFrom, 0), fileTone);
    if (guideTone == 0)
        EXPECT_LT(guideLevel, 0.001);
    else
        EXPECT_EQ(toneAt(guideFrom, 0), guideTone);
}

INSTANTIATE_TEST_SUITE_P(Lengths, EngineGuideLength,
                         ::testing::Values(LengthCase{"shorter_guide", 2.0, 1.0}, LengthCase{"longer_guide", 1.0, 2.0}),
                         [](const auto& c) { return std::string(c.param.name); });

// The vocals slider works on what is heard: a guide with a centred voice has it lowered,
// with its sides and bass kept, as the file would.
TEST_F(EngineGuide, TheVocalsSettingLowersTheVoiceOfTheGuide) {
    const QString voiced = m_folder.filePath(QStringLiteral("voiced.wav"));
    ASSERT_TRUE(testing::writeStereoWav(voiced, testing::centreVoiceSong(4.0)));
    const auto played = [&](int vocals) {
        m_capture.frames.store(0);
        m_capture.buffers.store(0);
        int64_t start = 0;
        {
            auto engine = makeEngine();
            engine->setVocals(vocals);
            EXPECT_TRUE(engine->setFile(m_file).ok());
            EXPECT_TRUE(engine->setGuideFile(voiced).ok());
            engine->setGuideHeard(true);
            EXPECT_TRUE(engine->play().ok());
            start = m_capture.frames.load();
            EXPECT_TRUE(waitUntil([&] { return engine->position() >= 2.0; }));
        }
        return std::vector<float>(m_capture.samples.begin() + 2 * (start + kSampleRate / 2),
                                  m_capture.samples.begin() + 2 * (start + kSampleRate * 3 / 2));
    };
    const std::vector<float> whole = played(100);
    const std::vector<float> lowered = played(0);
    const auto db = [&](double hz) {
        return testing::decibels(testing::bandPower(lowered, 0, kSampleRate, hz),
                                 testing::bandPower(whole, 0, kSampleRate, hz));
    };
    for (const double hz : testing::kVoiceHz) EXPECT_LE(db(hz), -15.0) << hz << " Hz";
    EXPECT_NEAR(db(testing::kLeftHz), 0.0, 3.0);
    EXPECT_NEAR(db(testing::kBassHz), 0.0, 3.0);
    EXPECT_LT(testing::decibels(testing::bandPower(whole, 0, kSampleRate, kFileHz),
                                testing::bandPower(whole, 0, kSampleRate, testing::kLeftHz)),
              -20.0)
        << "the file was heard";
}

TEST_F(EngineGuide, AGuideThatCannotPlayIsRefusedAndTheFilePlaysAlone) {
    auto engine = makeEngine();
    QSignalSpy messages(engine.get(), &MediaPlayer::message);
    EXPECT_FALSE(engine->setGuideFile(m_guide).ok()) << "a guide without a file";
    ASSERT_TRUE(engine->setFile(m_file).ok());
    ASSERT_TRUE(engine->setGuideFile(m_shortGuide).ok());
    EXPECT_NEAR(engine->duration(), 6.0, 0.01);
    const struct {
        QString path;
        const char* said;
    } refused[] = {
        {m_folder.filePath(QStringLiteral("missing.wav")), "missing.wav"},
        {testing::fixturePath("type0.mid"), "is not a recording"},
    };
    for (const auto& r : refused) {
        messages.clear();
        const Outcome outcome = engine->setGuideFile(r.path);
        EXPECT_FALSE(outcome.ok()) << r.said;
        EXPECT_TRUE(outcome.error.contains(QLatin1String(r.said))) << outcome.error.toStdString();
        EXPECT_TRUE(outcome.error.endsWith(m_file + QStringLiteral(" plays without it.")))
            << outcome.error.toStdString();
        EXPECT_EQ(messages.count(), 1);
        EXPECT_TRUE(engine->guideFile().isEmpty());
        EXPECT_NEAR(engine->duration(), 6.0, 0.01);
    }
    // A new file forgets the guide and is heard itself.
    ASSERT_TRUE(engine->setGuideFile(m_guide).ok());
    engine->setGuideHeard(true);
    ASSERT_TRUE(engine->setFile(m_file).ok());
    EXPECT_TRUE(engine->guideFile().isEmpty());
    EXPECT_FALSE(engine->guideHeard());
}

}  // namespace
}  // namespace syllabeat::media
