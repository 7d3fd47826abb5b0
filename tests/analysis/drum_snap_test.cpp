// The snap on songs with a recorded drum kit (hydrogen-drumkits' hits and Festival's syllables,
// tests/fixtures/analysis, scripts/make-snap-fixtures.sh): where the snap cannot tell a hit from
// a syllable's start, a song of drums alone and a song whose kit and chords play as loud as its
// voice, every time stays where the lag put it.
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/start_evidence.h"
#include "analysis/start_snap.h"
#include "media/mono_decode.h"

namespace syllabeat::analysis {
namespace {

constexpr int kRate = 22050;

std::vector<float> fixture(const char* name) {
    media::MonoDecodeOptions options;
    options.rate = kRate;
    const media::MonoAudio audio =
        media::decodeMono(QStringLiteral(SYLLABEAT_FIXTURES "/analysis/") + QString::fromLatin1(name), options);
    EXPECT_TRUE(audio.ok()) << name << ": " << audio.error.toStdString();
    return audio.samples;
}

// Where a sound becomes audible: the first millisecond whose level is within 40 dB of the
// sound's loudest millisecond (a breath quieter than that is lost under any backing).
double soundStartS(const std::vector<float>& sound) {
    constexpr std::size_t kFrame = kRate / 1000;
    std::vector<double> levels;
    for (std::size_t at = 0; at + kFrame <= sound.size(); at += kFrame) {
        double energy = 0.0;
        for (std::size_t i = 0; i < kFrame; ++i) energy += double(sound[at + i]) * sound[at + i];
        levels.push_back(std::sqrt(energy / kFrame));
    }
    const double loudest = *std::max_element(levels.begin(), levels.end());
    const auto first = std::find_if(levels.begin(), levels.end(), [&](double l) { return l > loudest * 0.01; });
    return double(first - levels.begin()) * kFrame / kRate;
}

struct Song {
    std::vector<float> samples;

    explicit Song(double lengthS) : samples(static_cast<std::size_t>(lengthS * kRate), 0.0f) {}

    void add(const std::vector<float>& sound, double atS, float gain) {
        const auto first = static_cast<std::size_t>(std::lround(atS * kRate));
        for (std::size_t i = 0; i < sound.size() && first + i < samples.size(); ++i)
            samples[first + i] += gain * sound[i];
    }

    // A held chord under everything, as a backing's guitars or keys.
    void addChord(float amplitude) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double t = double(i) / kRate;
            for (const double f : {220.0, 277.18, 329.63}) {
                samples[i] += amplitude * float(std::sin(2 * std::numbers::pi * f * t));
            }
        }
    }
};

struct Placed {
    double startS;  // where the syllable's sound starts
    double tapS;    // where the lag put the time
};

std::vector<double> snapped(const Song& song, const std::vector<Placed>& placed, FirstSound sound) {
    const StartEvidence evidence = findStartEvidence(song.samples, kRate);
    EXPECT_TRUE(evidence.ok()) << evidence.error;
    std::vector<double> taps;
    for (const Placed& p : placed) taps.push_back(p.tapS);
    return snapTimesToStarts(evidence, taps, std::vector<FirstSound>(taps.size(), sound));
}

// Lag errors as a person's: late and early, near and far.
constexpr double kTapOffsetsS[] = {0.045, -0.035, 0.070, 0.025, -0.060, 0.090};

// A sung syllable with a recorded snare hit 60 ms before it, over silence: the hit rises out of
// silence as a phrase's first syllable does, but its attack is noise. Each tap lands on its
// syllable or stays where the lag put it, and none on the hit.
TEST(DrumSnap, ASnareHitBeforeASungSyllableIsNotTakenForItsStart) {
    const std::vector<float> la = fixture("sung-la.wav");
    const std::vector<float> snare = fixture("snare.wav");
    const double laStartS = soundStartS(la);
    const double snareStartS = soundStartS(snare);
    Song song(1.5 + 1.1 * std::size(kTapOffsetsS));
    std::vector<Placed> placed;
    for (std::size_t k = 0; k < std::size(kTapOffsetsS); ++k) {
        const double startS = 1.0 + 1.1 * double(k);
        song.add(la, startS - laStartS, 1.0f);
        song.add(snare, startS - 0.060 - snareStartS, 0.8f);
        placed.push_back({startS, startS + kTapOffsetsS[k]});
    }
    const std::vector<double> times = snapped(song, placed, FirstSound::Liquid);
    for (std::size_t k = 0; k < placed.size(); ++k) {
        // Moved at all, it is on the syllable, 60 ms from the snare.
        if (times[k] != placed[k].tapS) {
            EXPECT_NEAR(times[k], placed[k].startS, 0.015) << "syllable " << k;
        }
    }
}

TEST(DrumSnap, ASongOfDrumsAloneKeepsEveryTimeWhereTheLagPutIt) {
    const std::vector<float> kick = fixture("kick.wav");
    const std::vector<float> snare = fixture("snare.wav");
    const std::vector<float> hat = fixture("hat.wav");
    const double beatS = 0.5;
    Song song(10.0);
    std::vector<double> hitsS;
    for (int k = 0; k * beatS / 2 < 9.5; ++k) {
        const double t = 0.5 + k * beatS / 2;
        song.add(hat, t, 0.5f);
        if (k % 4 == 0) song.add(kick, t, 1.0f);
        if (k % 4 == 2) song.add(snare, t, 0.9f);
        if (k % 4 == 3 && k % 3 == 0) song.add(snare, t + 0.06, 0.6f);  // a ghost note off the beat
        hitsS.push_back(t);
    }
    // Times a person taps along, some a little after a hit, some between hits.
    std::vector<Placed> placed;
    for (std::size_t k = 0; k < 12; ++k) {
        const double tapS = 1.0 + 0.7 * double(k) + kTapOffsetsS[k % std::size(kTapOffsetsS)];
        placed.push_back({tapS, tapS});
    }
    const std::vector<double> times = snapped(song, placed, FirstSound::Stop);
    for (std::size_t k = 0; k < placed.size(); ++k) {
        EXPECT_DOUBLE_EQ(times[k], placed[k].tapS) << "tap " << k;
    }
}

TEST(DrumSnap, ASongWhoseBackingPlaysAsLoudAsItsVoiceKeepsEveryTimeWhereTheLagPutIt) {
    const std::vector<float> la = fixture("sung-la.wav");
    const std::vector<float> kick = fixture("kick.wav");
    const std::vector<float> snare = fixture("snare.wav");
    const std::vector<float> hat = fixture("hat.wav");
    const double laStartS = soundStartS(la);
    Song song(1.5 + 1.1 * std::size(kTapOffsetsS));
    song.addChord(0.05f);
    for (int k = 0; k * 0.25 < 1.1 * std::size(kTapOffsetsS); ++k) {
        const double t = 0.5 + k * 0.25;
        song.add(hat, t, 0.5f);
        if (k % 4 == 0) song.add(kick, t, 1.0f);
        if (k % 4 == 2) song.add(snare, t, 0.9f);
    }
    std::vector<Placed> placed;
    for (std::size_t k = 0; k < std::size(kTapOffsetsS); ++k) {
        const double startS = 1.0 + 1.1 * double(k);
        song.add(la, startS - laStartS, 1.0f);
        song.add(snare, startS - 0.060, 0.8f);  // a hit 60 ms before each syllable
        placed.push_back({startS, startS + kTapOffsetsS[k]});
    }
    const std::vector<double> times = snapped(song, placed, FirstSound::Liquid);
    for (std::size_t k = 0; k < placed.size(); ++k) {
        EXPECT_DOUBLE_EQ(times[k], placed[k].tapS) << "syllable " << k;
    }
}

}  // namespace
}  // namespace syllabeat::analysis
