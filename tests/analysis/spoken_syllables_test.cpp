// The snap on real speech: syllables spoken by espeak-ng with a drum hit between them, and taps
// that land late or early as a person's do. Over silence each tap must land within 15 ms of where
// its syllable's sound starts, whichever sound the syllable begins with; over a quiet chord each
// lands there or stays where it was.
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

constexpr Tap kTaps[] = {
    {"sun", FirstSound::Hiss, 0.070},    {"moon", FirstSound::Nasal, -0.050}, {"top", FirstSound::Stop, 0.090},
    {"love", FirstSound::Liquid, 0.040}, {"eye", FirstSound::Vowel, -0.030},  {"fine", FirstSound::Hiss, 0.100},
    {"night", FirstSound::Nasal, 0.060}, {"day", FirstSound::Stop, -0.070},
};

struct SpokenSong {
    std::vector<float> samples;
    std::vector<double> startsS;  // where each of kTaps' syllables starts
};

// kTaps' syllables 0.9 s apart with a drum hit in each gap, over a held chord of chordAmplitude.
SpokenSong spokenSong(const QTemporaryDir& dir, float chordAmplitude) {
    SpokenSong song;
    const double lengthS = 2.0 + 0.9 * std::size(kTaps);
    song.samples.assign(static_cast<std::size_t>(lengthS * kRate), 0.0f);
    for (std::size_t i = 0; i < song.samples.size(); ++i) {
        const double t = double(i) / kRate;
        for (const double f : {130.81, 164.81, 196.0}) {
            song.samples[i] += chordAmplitude * float(std::sin(2 * std::numbers::pi * f * t));
        }
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (std::size_t k = 0; k < std::size(kTaps); ++k) {
        const Spoken spoken = speak(dir, kTaps[k].text);
        EXPECT_FALSE(spoken.samples.empty()) << "espeak-ng could not speak " << kTaps[k].text;
        if (spoken.samples.empty()) return {};
        const double startS = 1.0 + 0.9 * double(k);
        const auto placed = static_cast<std::size_t>(startS * kRate) - spoken.soundStart;
        for (std::size_t i = 0; i < spoken.samples.size() && placed + i < song.samples.size(); ++i) {
            song.samples[placed + i] += spoken.samples[i];
        }
        song.startsS.push_back(double(placed + spoken.soundStart) / kRate);
        const auto hit = static_cast<std::size_t>((startS - 0.32) * kRate);
        for (std::size_t i = 0; i < kRate / 10 && hit + i < song.samples.size(); ++i) {
            song.samples[hit + i] += 0.15f * noise(random) * float(std::exp(-double(i) / (0.02 * kRate)));
        }
    }
    return song;
}

std::vector<double> tapsOn(const SpokenSong& song) {
    std::vector<double> tapsS;
    for (std::size_t k = 0; k < std::size(kTaps); ++k) tapsS.push_back(song.startsS[k] + kTaps[k].offsetS);
    return tapsS;
}

std::vector<FirstSound> firstSounds() {
    std::vector<FirstSound> sounds;
    for (const Tap& tap : kTaps) sounds.push_back(tap.firstSound);
    return sounds;
}

class SpokenSyllables : public ::testing::Test {
protected:
    // The spoken song over a chord of chordAmplitude, and what the analysis finds in it.
    void analyse(float chordAmplitude) {
        ASSERT_TRUE(dir.isValid());
        song = spokenSong(dir, chordAmplitude);
        ASSERT_EQ(song.startsS.size(), std::size(kTaps));
        evidence = findStartEvidence(song.samples, kRate);
        ASSERT_TRUE(evidence.ok()) << evidence.error;
    }

    QTemporaryDir dir;
    SpokenSong song;
    StartEvidence evidence;
};

TEST_F(SpokenSyllables, ATapNearASyllableLandsOnWhereItsSoundStarts) {
    ASSERT_NO_FATAL_FAILURE(analyse(0.0f));
    const std::vector<double> snapped = snapTimesToStarts(evidence, tapsOn(song), firstSounds());
    for (std::size_t k = 0; k < std::size(kTaps); ++k) {
        EXPECT_NEAR(snapped[k], song.startsS[k], 0.015)
            << kTaps[k].text << ", tapped " << kTaps[k].offsetS * 1e3 << " ms off";
    }
}

// Over a chord about 35 dB under the voice, no syllable rises out of silence, and the model is
// sure of only some of them: each tap lands on its syllable or stays where it was, none further.
TEST_F(SpokenSyllables, OverAQuietChordATapLandsOnItsSyllableOrStays) {
    ASSERT_NO_FATAL_FAILURE(analyse(0.003f));
    ASSERT_TRUE(evidence.voiceStandsAlone());
    const std::vector<double> taps = tapsOn(song);
    const std::vector<double> snapped = snapTimesToStarts(evidence, taps, firstSounds());
    for (std::size_t k = 0; k < std::size(kTaps); ++k) {
        if (snapped[k] == taps[k]) continue;
        EXPECT_NEAR(snapped[k], song.startsS[k], 0.015)
            << kTaps[k].text << ", tapped " << kTaps[k].offsetS * 1e3 << " ms off";
    }
}

}  // namespace
}  // namespace syllabeat::analysis
