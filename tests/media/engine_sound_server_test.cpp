// The engine through a real PulseAudio server of the test's own (a null sink), through both
// ways to reach it: libpulse and SDL. What the sink played is recorded from its monitor.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "engine_harness.h"
#include "media/engine.h"
#include "monitor_recorder.h"
#include "pulse_server.h"

namespace syllabeat::media {
namespace {

using syllabeat::testing::MonitorRecorder;
using syllabeat::testing::PulseServer;
using testing::waitUntil;

struct Way {
    const char* name;
    OutputKind kind;
    const char* outputName;
};

void PrintTo(const Way& way, std::ostream* os) { *os << way.name; }

// A 30 s 440 Hz tone, 16-bit stereo: long enough for every step of a test.
QString writeTone(const QString& folder) {
    constexpr int kSeconds = 30;
    constexpr int kRate = 44100;
    QByteArray data;
    data.reserve(kSeconds * kRate * 4);
    for (int i = 0; i < kSeconds * kRate; ++i) {
        const auto v = static_cast<int16_t>(std::lround(std::sin(2 * M_PI * 440.0 * i / kRate) * 16000));
        for (int c = 0; c < 2; ++c) data.append(static_cast<char>(v & 0xff)).append(static_cast<char>((v >> 8) & 0xff));
    }
    QByteArray wav("RIFF");
    const auto put32 = [&wav](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto put16 = [&wav](uint16_t v) {
        wav.append(static_cast<char>(v & 0xff)).append(static_cast<char>(v >> 8));
    };
    put32(36 + static_cast<uint32_t>(data.size()));
    wav.append("WAVEfmt ");
    put32(16), put16(1), put16(2), put32(kRate), put32(kRate * 4), put16(4), put16(16);
    wav.append("data");
    put32(static_cast<uint32_t>(data.size()));
    wav.append(data);
    const QString path = folder + QStringLiteral("/tone.wav");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size()) return {};
    return path;
}

// The loudest sample of a recording: silence is 0, the fixtures' tones well above 0.05.
float peakOf(const MonitorRecorder::Recording& recording) {
    float peak = 0.0f;
    for (float v : recording.samples) peak = std::max(peak, std::fabs(v));
    return peak;
}

class SoundServer : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        qputenv("SDL_AUDIODRIVER", "pulseaudio");
        ASSERT_TRUE(m_server.start()) << m_server.why().toStdString();
    }
    void TearDown() override { qputenv("SDL_AUDIODRIVER", "dummy"); }

    // Records the monitor of `sink` for as long as the event loop runs `ms`.
    MonitorRecorder::Recording record(int ms, const QString& sink = QString::fromLatin1(PulseServer::kSinkName)) {
        MonitorRecorder recorder;
        QString why;
        EXPECT_TRUE(recorder.start(sink + QStringLiteral(".monitor"), &why)) << why.toStdString();
        QTest::qWait(ms);
        return recorder.stop();
    }

    // Plays a tone until the listener hears it.
    void playUntilHeard(AudioEngine& engine) {
        const QString tone = writeTone(m_folder.path());
        ASSERT_FALSE(tone.isEmpty());
        const Outcome opened = engine.setFile(tone);
        ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
        ASSERT_EQ(engine.outputName(), QLatin1String(GetParam().outputName));
        ASSERT_TRUE(engine.play().ok());
        ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.2; }));
    }

    QTemporaryDir m_folder;
    PulseServer m_server;
};

TEST_P(SoundServer, TheSinkPlaysTheSongWhileThePositionMoves) {
    AudioEngine engine(GetParam().kind, {});
    playUntilHeard(engine);
    const double before = engine.position();
    const MonitorRecorder::Recording heard = record(600);
    EXPECT_GT(peakOf(heard), 0.05f) << "the sink played silence";
    EXPECT_GT(engine.position(), before + 0.3);
    engine.pause();
    QTest::qWait(300);  // what the server still held has been played
    EXPECT_LT(peakOf(record(400)), 1e-4f) << "sound after pause";
}

TEST_P(SoundServer, ALostServerLeavesTheSongGoingSilentlyAndItSoundsAgainWhenBack) {
    AudioEngine engine(GetParam().kind, {});
    QSignalSpy messages(&engine, &MediaPlayer::message);
    QSignalSpy states(&engine, &MediaPlayer::playStateChanged);
    playUntilHeard(engine);

    m_server.stop();
    ASSERT_TRUE(waitUntil([&] { return messages.count() > 0; }, 3000)) << "nothing said of the lost device";
    EXPECT_EQ(messages.last().at(0).toString(), AudioEngine::kDeviceLostMessage);
    EXPECT_EQ(engine.outputName(), QStringLiteral("null"));
    EXPECT_EQ(engine.playState(), kPlaying);
    EXPECT_EQ(states.count(), 1) << "only the first play: the song never stopped";
    // The song goes on at its speed on the steady clock.
    const double lostAt = engine.position();
    EXPECT_GT(testing::measureGrowth(engine, 500), 0.8);
    EXPECT_GT(engine.position(), lostAt);

    // The server is back: a pause and a play sound again, from where the song had got to.
    ASSERT_TRUE(m_server.start()) << m_server.why().toStdString();
    engine.pause();
    const double pausedAt = engine.position();
    ASSERT_TRUE(engine.play().ok());
    EXPECT_EQ(engine.outputName(), QLatin1String(GetParam().outputName));
    EXPECT_EQ(messages.last().at(0).toString(), QString()) << "the loss is still shown";
    QTest::qWait(2500);  // a fresh null sink serves a new stream only after its idle timer
    EXPECT_GT(peakOf(record(500)), 0.05f) << "no sound after the server came back";
    EXPECT_GE(engine.position(), pausedAt);
}

TEST_P(SoundServer, ANewDefaultDeviceTakesTheSong) {
    AudioEngine engine(GetParam().kind, {});
    QSignalSpy messages(&engine, &MediaPlayer::message);
    playUntilHeard(engine);
    const QString second = QStringLiteral("second_device");
    ASSERT_TRUE(m_server.addSinkAndMakeItDefault(second));
    ASSERT_TRUE(waitUntil([&] { return m_server.sinkOfEachStream() == QStringList{second}; }, 3000))
        << m_server.sinkOfEachStream().join(QLatin1Char(',')).toStdString();
    QTest::qWait(2500);  // the new null sink's idle timer
    EXPECT_GT(peakOf(record(500, second)), 0.05f) << "the new device is silent";
    EXPECT_EQ(engine.playState(), kPlaying);
    EXPECT_EQ(engine.outputName(), QLatin1String(GetParam().outputName));
    EXPECT_EQ(messages.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, SoundServer,
                         ::testing::Values(Way{"libpulse", OutputKind::Pulse, "pulse"},
                                           Way{"sdl", OutputKind::Sdl, "sdl"},
                                           Way{"automatic", OutputKind::Automatic, "pulse"}),
                         [](const auto& way) { return std::string(way.param.name); });

}  // namespace
}  // namespace syllabeat::media
