// Key and speed as a listener hears them: a 440 Hz tone played through a private PulseAudio
// server, recorded from its sink's monitor, and its pitch measured from the recording.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "engine_harness.h"
#include "generated_wav.h"
#include "media/engine.h"
#include "monitor_recorder.h"
#include "pulse_server.h"
#include "tone_pitch.h"

namespace syllabeat::media {
namespace {

using syllabeat::testing::MonitorRecorder;
using syllabeat::testing::PulseServer;
using syllabeat::testing::strongestHz;
using testing::waitUntil;

constexpr double kToneHz = 440.0;

struct Heard {
    const char* name;
    int semitones;
    double rate;
    double expectedHz;
};

void PrintTo(const Heard& heard, std::ostream* os) { *os << heard.name; }

class KeySound : public ::testing::TestWithParam<Heard> {
protected:
    void SetUp() override {
        qputenv("SDL_AUDIODRIVER", "pulseaudio");
        ASSERT_TRUE(m_server.start()) << m_server.why().toStdString();
    }
    void TearDown() override { qputenv("SDL_AUDIODRIVER", "dummy"); }

    QTemporaryDir m_folder;
    PulseServer m_server;
};

TEST_P(KeySound, TheToneIsHeardAtThePitchOfTheKeyWhateverTheSpeed) {
    const Heard& heard = GetParam();
    const QString tone = m_folder.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(testing::writeWav(tone, {{30.0, 0.5, 0.5, kToneHz}}));
    AudioEngine engine(OutputKind::Pulse, {});
    engine.setRate(heard.rate);
    engine.setKey(heard.semitones);
    const Outcome opened = engine.setFile(tone);
    ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.3; }));

    MonitorRecorder recorder;
    QString why;
    ASSERT_TRUE(recorder.start(m_server.monitorSource(), &why)) << why.toStdString();
    QTest::qWait(1600);
    const MonitorRecorder::Recording recording = recorder.stop();
    const size_t settled = MonitorRecorder::kRate / 4;  // what the server held before the recording began
    ASSERT_GE(recording.samples.size(), settled + MonitorRecorder::kRate) << "too little was recorded";
    const double hz = strongestHz(recording.samples, settled, MonitorRecorder::kRate, 300.0, 650.0);
    RecordProperty("heard_hz", std::to_string(hz));
    EXPECT_NEAR(hz, heard.expectedHz, heard.expectedHz * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Settings, KeySound,
                         ::testing::Values(Heard{"key_up_2", 2, 1.0, 493.88}, Heard{"speed_2", 0, 2.0, kToneHz},
                                           Heard{"key_down_3_speed_1_5", -3, 1.5, 369.99},
                                           Heard{"normal", 0, 1.0, kToneHz}),
                         [](const auto& heard) { return std::string(heard.param.name); });

}  // namespace
}  // namespace syllabeat::media
