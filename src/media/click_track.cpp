#include "click_track.h"

#include <QByteArray>
#include <QFile>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace syllabeat::media {

namespace {

constexpr int kRate = 44100;
constexpr double kPitchHz = 2000.0;
constexpr int kClickFrames = kRate * 15 / 1000;

void put16(QByteArray& out, std::uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}
void put32(QByteArray& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

Outcome writeClickTrack(const QString& path, std::span<const double> clickTimesS, double lengthS) {
    const auto frames = static_cast<std::size_t>(std::max(0.0, lengthS) * kRate);
    std::vector<std::int16_t> pcm(frames, 0);
    for (const double at : clickTimesS) {
        if (!(at >= 0.0)) continue;
        const auto start = static_cast<std::size_t>(std::llround(at * kRate));
        for (int i = 0; i < kClickFrames && start + static_cast<std::size_t>(i) < frames; ++i) {
            // Full loudness from the first sample, fading out: the ear hears it start at once.
            const double fade = std::exp(-5.0 * i / kClickFrames);
            const double v = std::sin(2.0 * std::numbers::pi * kPitchHz * i / kRate) * fade * 0.7;
            pcm[start + static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(v * 32767.0));
        }
    }
    const auto dataBytes = static_cast<std::uint32_t>(frames * 2);
    QByteArray out("RIFF");
    put32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.append("data");
    put32(out, dataBytes);
    for (const std::int16_t v : pcm) put16(out, static_cast<std::uint16_t>(v));

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        return Outcome::failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    return Outcome::success();
}

}  // namespace syllabeat::media
