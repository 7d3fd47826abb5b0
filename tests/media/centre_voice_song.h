#pragma once
// A song made by the test to measure the vocal reduction by: a "voice" of sine partials
// panned to the centre, a backing of two instruments panned hard left and hard right, and a
// centred bass; and the level of each part in what comes out, by Goertzel at its frequencies.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "generated_wav.h"

namespace syllabeat::media::testing {

inline constexpr int kSongRate = 44100;
inline constexpr double kVoiceHz[] = {330.0, 660.0, 1320.0, 2640.0};
inline constexpr double kLeftHz = 900.0;    // panned hard left
inline constexpr double kRightHz = 1800.0;  // panned hard right
inline constexpr double kBassHz = 70.0;     // centred

// Interleaved stereo. `identical`: both channels carry the left's mix (a mono song).
inline std::vector<float> centreVoiceSong(double seconds, bool identical = false) {
    const auto frames = static_cast<size_t>(std::lround(seconds * kSongRate));
    std::vector<float> samples(frames * 2);
    const double tau = 2.0 * std::numbers::pi;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSongRate;
        double voice = 0.0;
        for (const double hz : kVoiceHz) voice += 0.1 * std::sin(tau * hz * t);
        const double bass = 0.2 * std::sin(tau * kBassHz * t);
        const double left = 0.15 * std::sin(tau * kLeftHz * t);
        const double right = 0.15 * std::sin(tau * kRightHz * t);
        samples[2 * i] = static_cast<float>(voice + bass + left);
        samples[2 * i + 1] = static_cast<float>(identical ? voice + bass + left : voice + bass + right);
    }
    return samples;
}

// The power at `hz` in both channels together, over `frames` frames from `firstFrame`:
// the mean of short Hann-windowed Goertzel measurements. Short, because SoundTouch joins
// pieces of the song whose phases do not line up: a long window would see the tone spread
// around its frequency. The parts of the song lie far enough apart for the short window.
inline double bandPower(const std::vector<float>& interleaved, size_t firstFrame, size_t frames, double hz,
                        int rate = kSongRate) {
    constexpr size_t kWindow = 1024;
    const double w = 2.0 * std::numbers::pi * hz / rate;
    const double coefficient = 2.0 * std::cos(w);
    double power = 0.0;
    int windows = 0;
    for (size_t start = firstFrame; start + kWindow <= firstFrame + frames; start += kWindow / 2, ++windows) {
        for (int channel = 0; channel < 2; ++channel) {
            double s1 = 0.0, s2 = 0.0;
            for (size_t i = 0; i < kWindow; ++i) {
                const double hann =
                    0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (kWindow - 1));
                const double x = hann * interleaved[2 * (start + i) + channel];
                const double s0 = x + coefficient * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            power += s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        }
    }
    return windows > 0 ? power / windows : 0.0;
}

inline double decibels(double powerAfter, double powerBefore) { return 10.0 * std::log10(powerAfter / powerBefore); }

// 16-bit PCM stereo WAV of interleaved samples.
inline bool writeStereoWav(const QString& path, const std::vector<float>& interleaved, int rate = kSongRate) {
    QByteArray data;
    for (const float sample : interleaved) {
        char bytes[2];
        qToLittleEndian(static_cast<qint16>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)), bytes);
        data.append(bytes, 2);
    }
    return writeStereoPcm16(path, data, rate);
}

}  // namespace syllabeat::media::testing
