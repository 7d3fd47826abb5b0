#pragma once
// Small stereo 16-bit WAV files made by the test itself, a stretch at a time, so that a
// test names the loud and quiet parts it checks for.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace syllabeat::media::testing {

struct Stretch {
    double seconds;
    double left;   // amplitude, or the constant level when hz is 0
    double right;  // the same for the right channel
    double hz;     // 0: a constant level
};

// A 16-bit PCM stereo WAV file around interleaved little-endian samples.
inline bool writeStereoPcm16(const QString& path, const QByteArray& data, int rate) {
    QByteArray file;
    auto put32 = [&file](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        file.append(b, 4);
    };
    auto put16 = [&file](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        file.append(b, 2);
    };
    file.append("RIFF");
    put32(static_cast<quint32>(36 + data.size()));
    file.append("WAVEfmt ");
    put32(16);
    put16(1);  // PCM
    put16(2);
    put32(static_cast<quint32>(rate));
    put32(static_cast<quint32>(rate * 4));
    put16(4);
    put16(16);
    file.append("data");
    put32(static_cast<quint32>(data.size()));
    file.append(data);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

inline bool writeWav(const QString& path, const std::vector<Stretch>& stretches, int rate = 44100) {
    QByteArray data;
    double t = 0.0;
    for (const Stretch& s : stretches) {
        const auto frames = static_cast<long>(std::lround(s.seconds * rate));
        for (long i = 0; i < frames; ++i, t += 1.0 / rate) {
            const double wave = s.hz > 0 ? std::sin(2.0 * std::numbers::pi * s.hz * t) : 1.0;
            for (const double level : {s.left, s.right}) {
                const auto sample = static_cast<qint16>(std::lround(std::clamp(level * wave, -1.0, 1.0) * 32767.0));
                char bytes[2];
                qToLittleEndian(sample, bytes);
                data.append(bytes, 2);
            }
        }
    }
    return writeStereoPcm16(path, data, rate);
}

// Silence with a short tone at each of startsS (sorted): sounds whose onsets are known.
// Each burst fades out so that its end is no onset of its own.
inline std::vector<Stretch> toneBursts(const std::vector<double>& startsS, double lengthS, double burstS = 0.12) {
    std::vector<Stretch> stretches;
    double at = 0.0;
    // A step for each sample at the rate writeWav writes by default: a fade with no edge of its own.
    constexpr int kFadeSteps = 2646;
    constexpr double kStepS = 1.0 / 44100;
    for (const double start : startsS) {
        stretches.push_back({start - at, 0.0, 0.0, 0});
        stretches.push_back({burstS, 0.5, 0.5, 660});
        for (int step = kFadeSteps - 1; step > 0; --step) {
            const double level = 0.5 * step / kFadeSteps;
            stretches.push_back({kStepS, level, level, 660});
        }
        at = start + burstS + kStepS * (kFadeSteps - 1);
    }
    stretches.push_back({std::max(lengthS - at, 0.0), 0.0, 0.0, 0});
    return stretches;
}

}  // namespace syllabeat::media::testing
