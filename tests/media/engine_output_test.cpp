// The outputs: SDL (its dummy driver here), and the fall-back to silence when no device
// opens.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "engine_harness.h"
#include "media/audio_engine.h"
#include "media_fixtures.h"
#include "ui/transport_widget.h"

namespace syllabeat::media {
namespace {

using testing::fixturePath;
using testing::waitUntil;

// Sets an environment variable for the length of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

TEST(SdlOutput, PlaysAFileThroughSdlsDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioEngine engine(OutputKind::Sdl, {});
    QSignalSpy messages(&engine, &MediaPlayer::message);
    const Outcome opened = engine.setFile(fixturePath("cbr.mp3"));
    ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
    EXPECT_EQ(engine.outputName(), QStringLiteral("sdl"));
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.3; }));
    engine.setRate(1.5);
    const double before = engine.position();
    ASSERT_TRUE(waitUntil([&] { return engine.position() > before + 0.3; }));
    engine.stop();
    EXPECT_EQ(engine.playState(), kStopped);
    EXPECT_EQ(messages.count(), 0);
}

TEST(AutomaticOutput, FallsBackToSilenceAndSaysSoOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    AudioEngine engine(OutputKind::Automatic, {});
    QSignalSpy messages(&engine, &MediaPlayer::message);
    ASSERT_TRUE(engine.setFile(fixturePath("pcm16.wav")).ok());
    EXPECT_EQ(engine.outputName(), QStringLiteral("null"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QStringLiteral("No sound device: playing silently"));
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.2; }));
    ASSERT_TRUE(engine.setFile(fixturePath("cbr.mp3")).ok());
    EXPECT_EQ(messages.count(), 1);
}

TEST(AutomaticOutput, TheControlsShowThatNothingIsHeard) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    AudioEngine engine(OutputKind::Automatic, {});
    ui::TransportWidget controls(engine);
    ASSERT_TRUE(engine.setFile(fixturePath("pcm16.wav")).ok());
    EXPECT_EQ(controls.messageText(), QStringLiteral("No sound device: playing silently"));
    ASSERT_TRUE(engine.play().ok());
    auto* total = controls.findChild<QLabel*>(QStringLiteral("lblTotal"));
    ASSERT_TRUE(total);
    ASSERT_TRUE(waitUntil([&] { return total->text() == QStringLiteral("0:03"); }, 2000));
    // A missing file's complaint replaces it; the next good file clears the line.
    EXPECT_FALSE(engine.setFile(fixturePath("gone.mp3")).ok());
    EXPECT_EQ(controls.messageText(), QStringLiteral("cannot open %1: no such file").arg(fixturePath("gone.mp3")));
    ASSERT_TRUE(engine.setFile(fixturePath("pcm16.wav")).ok());
    EXPECT_EQ(controls.messageText(), QString());
}

TEST(SdlOutput, WithNoDeviceSetFileFailsWithAMessage) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    AudioEngine engine(OutputKind::Sdl, {});
    const Outcome opened = engine.setFile(fixturePath("pcm16.wav"));
    EXPECT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error.startsWith(QStringLiteral("No sound device could be opened: ")))
        << opened.error.toStdString();
}

TEST(CreateAudioEngine, EnvironmentForcesTheNullOutput) {
    ScopedEnv audio("SYLLABEAT_AUDIO", "null");
    auto player = createAudioEngine({OutputKind::Sdl, {}});
    ASSERT_TRUE(player->setFile(fixturePath("pcm16.wav")).ok());
    EXPECT_EQ(static_cast<AudioEngine&>(*player).outputName(), QStringLiteral("null"));
}

}  // namespace
}  // namespace syllabeat::media
