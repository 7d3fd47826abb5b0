// The snap on real speech: syllables spoken by espeak-ng, placed over a chord well under them
// with a drum hit between them, and taps that land late or early as a person's do. Each tap must land
// within 15 ms of where its syllable's sound starts, whichever sound the syllable begins with.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/start_evidence.h"
#include "analysis/start_snap.h"
#include "media/mono_decode.h"

namespace syllabeat::analysis {
namespace {

constexpr int kRate = 22050;

struct Spoken {
    std::vector<float> samples;
    std::size_t soundStart = 0;  // the first sample above -60 dBFS
};

Spoken speak(const QTemporaryDir& dir, const std::string& text) {
    const QString wav = dir.filePath(QString::fromStdString(text) + QStringLiteral(".wav"));
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"),
                 {QStringLiteral("-v"), QStringLiteral("en+m3"), QStringLiteral("-s"), QStringLiteral("150"),
                  QStringLiteral("-w"), wav, QString::fromStdString(text)});
    if (!espeak.waitForFinished(30000) || espeak.exitCode() != 0) return {};
    media::MonoDecodeOptions options;
    options.rate = kRate;
    Spoken spoken;
    spoken.samples = media::decodeMono(wav, options).samples;
    while (spoken.soundStart < spoken.samples.size() && std::fabs(spoken.samples[spoken.soundStart]) <= 0.001f) {
        ++spoken.soundStart;
    }
    return spoken;
}

struct Tap {
    const char* text;
    FirstSound firstSound;
    double offsetS;  // where the tap lands from the syllable's start
};

TEST(SpokenSyllables, ATapNearASyllableLandsOnWhereItsSoundStarts) {
    const Tap taps[] = {
        {"sun", FirstSound::Hiss, 0.070},    {"moon", FirstSound::Nasal, -0.050}, {"top", FirstSound::Stop, 0.090},
        {"love", FirstSound::Liquid, 0.040}, {"eye", FirstSound::Vowel, -0.030},  {"fine", FirstSound::Hiss, 0.100},
        {"night", FirstSound::Nasal, 0.060}, {"day", FirstSound::Stop, -0.070},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const double lengthS = 2.0 + 0.9 * std::size(taps);
    std::vector<float> song(static_cast<std::size_t>(lengthS * kRate), 0.0f);
    // A chord under everything, kept well under the voice (about 35 dB), and a drum hit in each gap.
    for (std::size_t i = 0; i < song.size(); ++i) {
        const double t = double(i) / kRate;
        for (const double f : {130.81, 164.81, 196.0})
            song[i] += 0.003f * float(std::sin(2 * std::numbers::pi * f * t));
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<double> startsS;
    for (std::size_t k = 0; k < std::size(taps); ++k) {
        const Spoken spoken = speak(dir, taps[k].text);
        ASSERT_FALSE(spoken.samples.empty()) << "espeak-ng could not speak " << taps[k].text;
        const double startS = 1.0 + 0.9 * double(k);
        const auto placed = static_cast<std::size_t>(startS * kRate) - spoken.soundStart;
        for (std::size_t i = 0; i < spoken.samples.size() && placed + i < song.size(); ++i) {
            song[placed + i] += spoken.samples[i];
        }
        startsS.push_back(double(placed + spoken.soundStart) / kRate);
        const auto hit = static_cast<std::size_t>((startS - 0.32) * kRate);
        for (std::size_t i = 0; i < kRate / 10 && hit + i < song.size(); ++i) {
            song[hit + i] += 0.15f * noise(random) * float(std::exp(-double(i) / (0.02 * kRate)));
        }
    }

    const StartEvidence evidence = findStartEvidence(song, kRate);
    ASSERT_TRUE(evidence.ok()) << evidence.error;
    std::vector<double> tapsS;
    std::vector<FirstSound> sounds;
    for (std::size_t k = 0; k < std::size(taps); ++k) {
        tapsS.push_back(startsS[k] + taps[k].offsetS);
        sounds.push_back(taps[k].firstSound);
    }
    const std::vector<double> snapped = snapTimesToStarts(evidence, tapsS, sounds);
    for (std::size_t k = 0; k < std::size(taps); ++k) {
        EXPECT_NEAR(snapped[k], startsS[k], 0.015) << taps[k].text << ", tapped " << taps[k].offsetS * 1e3 << " ms off";
    }
}

}  // namespace
}  // namespace syllabeat::analysis
