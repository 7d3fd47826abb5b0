// The vocal guide heard through the real program and a private PulseAudio server: under
// Xvfb, an UltraStar song with a 440 Hz instrumental and 880 Hz vocals plays with Alt+P,
// Ctrl+G switches to the vocals and back, and the sink's monitor is recorded. Run by ctest
// under xvfb-run with the program's path.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "generated_wav.h"
#include "heard_program.h"
#include "monitor_recorder.h"

namespace syllabeat::testing {
namespace {

constexpr double kInstrumentalHz = 440.0;
constexpr double kVocalsHz = 880.0;
constexpr int kWindow = MonitorRecorder::kRate / 100;  // 10 ms

double power(const std::vector<float>& samples, std::size_t first, double hz) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / MonitorRecorder::kRate);
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < kWindow; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (kWindow - 1));
        const double s0 = hann * samples[first + static_cast<std::size_t>(i)] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

class ProgramGuideSound : public HeardProgram<::testing::Test> {
protected:
    void SetUp() override {
        HeardProgram::SetUp();
        if (HasFatalFailure()) return;
        const QString folder = m_folder.path();
        ASSERT_TRUE(media::testing::writeWav(folder + QStringLiteral("/song [instr].wav"),
                                             {{30.0, 0.4, 0.4, kInstrumentalHz}}));
        ASSERT_TRUE(media::testing::writeWav(folder + QStringLiteral("/song [vocals].wav"),
                                             {{30.0, 0.4, 0.4, kVocalsHz}}, 48000));
        QFile song(folder + QStringLiteral("/song.txt"));
        ASSERT_TRUE(song.open(QIODevice::WriteOnly));
        song.write(
            "#TITLE:Two Takes\n#ARTIST:Test\n#MP3:song.wav\n#VOCALS:song [vocals].wav\n"
            "#INSTRUMENTAL:song [instr].wav\n#BPM:300\n#GAP:500\n: 0 4 5 La\n: 8 4 5  la\nE\n");
    }
};

TEST_F(ProgramGuideSound, CtrlGSwitchesToTheVocalsAndBackWithoutAGap) {
    const QString window = startFocused({m_folder.filePath(QStringLiteral("song.txt"))});
    ASSERT_FALSE(window.isEmpty()) << "no window appeared";

    MonitorRecorder recorder;
    QString why;
    ASSERT_TRUE(recorder.start(m_server.monitorSource(), &why)) << why.toStdString();
    xdotool({QStringLiteral("key"), QStringLiteral("alt+p")});
    QTest::qWait(3500);  // a new stream may take the server up to 2 s to serve
    const auto steadyNs = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    // When the keys were sent (the tool's start-up comes after), for what the record says.
    const int64_t toVocalsNs = steadyNs();
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+g")});
    QTest::qWait(1500);
    const int64_t toInstrumentalNs = steadyNs();
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+g")});
    QTest::qWait(1500);
    const MonitorRecorder::Recording recording = recorder.stop();
    ASSERT_EQ(m_program.state(), QProcess::Running);

    const std::vector<float>& s = recording.samples;
    const auto loud = std::find_if(s.begin(), s.end(), [](float v) { return std::fabs(v) > 0.05f; });
    ASSERT_NE(loud, s.end()) << "the sink played silence";
    // Each 10 ms from a little after the sound began to a little before the recording ended:
    // which tone it holds, and that something is heard.
    std::vector<int> tones;  // -1 the instrumental, +1 the vocals, 0 both (a fade)
    const auto begin = static_cast<std::size_t>(loud - s.begin()) + MonitorRecorder::kRate / 10;
    for (std::size_t at = begin; at + 2 * kWindow < s.size(); at += kWindow) {
        double sum = 0.0;
        for (int i = 0; i < kWindow; ++i) sum += double(s[at + size_t(i)]) * s[at + size_t(i)];
        ASSERT_GT(std::sqrt(sum / kWindow), 0.1)
            << "a gap " << (at - begin) * 1000 / MonitorRecorder::kRate << " ms after the sound began";
        const double low = power(s, at, kInstrumentalHz);
        const double high = power(s, at, kVocalsHz);
        tones.push_back(high > 10 * low ? 1 : low > 10 * high ? -1 : 0);
    }
    // Instrumental, vocals, instrumental: two switches, each faded within 20 ms.
    std::vector<int> runs;
    std::vector<std::size_t> changes;  // the window each new tone starts in
    int fading = 0;
    int longestFade = 0;
    for (std::size_t w = 0; w < tones.size(); ++w) {
        const int tone = tones[w];
        if (tone == 0) {
            ++fading;
            continue;
        }
        EXPECT_LE(fading, 2) << "a switch took " << fading * 10 << " ms";
        longestFade = std::max(longestFade, fading);
        fading = 0;
        if (runs.empty() || runs.back() != tone) {
            runs.push_back(tone);
            changes.push_back(w);
        }
    }
    EXPECT_EQ(runs, (std::vector<int>{-1, 1, -1}));
    RecordProperty("longest_fade_ms", std::to_string(longestFade * 10));
    RecordProperty("heard_ms", std::to_string(tones.size() * 10));
    // From sending the key to hearing the other tone: recorded, not judged (the engine's
    // tests measure the switch on the null output's steady clock).
    if (changes.size() == 3) {
        const auto heardNs = [&](std::size_t w) {
            return recording.timeOfFrame(static_cast<int64_t>(begin + w * kWindow));
        };
        RecordProperty("to_vocals_ms", std::to_string((heardNs(changes[1]) - toVocalsNs) / 1000000));
        RecordProperty("to_instrumental_ms", std::to_string((heardNs(changes[2]) - toInstrumentalNs) / 1000000));
    }
}

}  // namespace
}  // namespace syllabeat::testing
