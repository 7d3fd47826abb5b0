// The real program started with --key or --speed, heard through a private PulseAudio
// server: under Xvfb, Alt+P plays a 440 Hz tone's song and the sink's monitor is recorded.
// Run by ctest under xvfb-run with the program's path.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "generated_wav.h"
#include "heard_program.h"
#include "lyrics/lyrics_file.h"
#include "monitor_recorder.h"
#include "tone_pitch.h"

namespace syllabeat::testing {
namespace {

constexpr double kToneHz = 440.0;

// A lyrics file whose audio is the WAV beside it.
bool writeSong(const QString& folder) {
    if (!media::testing::writeWav(folder + QStringLiteral("/tone.wav"), {{30.0, 0.5, 0.5, kToneHz}})) return false;
    lyrics::Sylls table;
    table.SetText(1, lyrics::SlotValue::fromText("La "));
    table.SetTime(1, lyrics::SlotValue::fromNumber(500));
    table.SetText(2, lyrics::SlotValue::fromText("la\r\n"));
    table.SetTime(2, lyrics::SlotValue::fromNumber(1500));
    const std::string bytes = lyrics::serializeLyrics({"WAV", "Tone", "2026", "Test", "Test"}, table, 2);
    QFile file(folder + QStringLiteral("/tone.sbt"));
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

struct Started {
    const char* option;
    double expectedHz;
};

void PrintTo(const Started& started, std::ostream* os) { *os << started.option; }

class ProgramKeySound : public HeardProgram<::testing::TestWithParam<Started>> {
protected:
    void SetUp() override {
        HeardProgram::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(writeSong(m_folder.path()));
    }
};

TEST_P(ProgramKeySound, TheStartOptionIsHeard) {
    const QString window =
        startFocused({QString::fromLatin1(GetParam().option), m_folder.filePath(QStringLiteral("tone.sbt"))});
    ASSERT_FALSE(window.isEmpty()) << "no window appeared";
    ASSERT_EQ(m_program.state(), QProcess::Running);

    MonitorRecorder recorder;
    QString why;
    ASSERT_TRUE(recorder.start(m_server.monitorSource(), &why)) << why.toStdString();
    xdotool({QStringLiteral("key"), QStringLiteral("alt+p")});
    // A new stream may take the server up to 2 s to serve.
    QTest::qWait(4500);
    const MonitorRecorder::Recording recording = recorder.stop();
    const auto loud =
        std::find_if(recording.samples.begin(), recording.samples.end(), [](float v) { return std::fabs(v) > 0.05f; });
    ASSERT_NE(loud, recording.samples.end()) << "the sink played silence";
    // From a little after the sound began: the pitch of one steady second.
    const auto first = static_cast<std::size_t>(loud - recording.samples.begin()) + MonitorRecorder::kRate / 4;
    const double hz = strongestHz(recording.samples, first, MonitorRecorder::kRate, 300.0, 650.0);
    ASSERT_GT(hz, 0.0) << "under a second of sound was recorded";
    RecordProperty("heard_hz", std::to_string(hz));
    EXPECT_NEAR(hz, GetParam().expectedHz, GetParam().expectedHz * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Options, ProgramKeySound,
                         ::testing::Values(Started{"--key=2", 493.88}, Started{"--speed=2", kToneHz}),
                         [](const auto& started) {
                             return std::string(started.param.option[2] == 'k' ? "key_up_2" : "speed_2");
                         });

}  // namespace
}  // namespace syllabeat::testing
