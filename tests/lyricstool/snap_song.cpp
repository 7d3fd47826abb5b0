#include "snap_song.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "synthetic_signal.h"
#include "test_files.h"

namespace syllabeat::lyricstool::testing {

namespace {

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

void writeBurstWav(const std::string& path, double lengthS, const std::vector<double>& burstsS, bool noise,
                   float padAmplitude) {
    std::vector<analysis::testing::Burst> bursts;
    const auto sound = noise ? analysis::testing::BurstSound::Noise : analysis::testing::BurstSound::Tone;
    for (const double start : burstsS) bursts.push_back(analysis::testing::Burst{start, 0.15, sound, 660.0, 0.5});
    std::vector<float> samples = analysis::testing::burstSignal(kSnapSongRate, lengthS, bursts);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] += padAmplitude * float(std::sin(2 * std::numbers::pi * 220.0 * double(i) / kSnapSongRate));
    }
    std::string data;
    for (const float sample : samples) {
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        putLittleEndian(data, static_cast<std::uint16_t>(value), 2);
    }
    std::string file = "RIFF";
    putLittleEndian(file, static_cast<std::uint32_t>(36 + data.size()), 4);
    file += "WAVEfmt ";
    putLittleEndian(file, 16, 4);
    putLittleEndian(file, 1, 2);  // PCM
    putLittleEndian(file, 1, 2);  // mono
    putLittleEndian(file, kSnapSongRate, 4);
    putLittleEndian(file, kSnapSongRate * 2, 4);
    putLittleEndian(file, 2, 2);
    putLittleEndian(file, 16, 2);
    file += "data";
    putLittleEndian(file, static_cast<std::uint32_t>(data.size()), 4);
    lyrics::testing::writeBytes(path, file + data);
}

std::string lyricsBytes(const std::string& tag, const std::vector<std::pair<std::string, std::string>>& records) {
    const char separator = '\x11';
    std::string bytes = tag + "Snap test" + separator + "2024" + separator + "The Band" + separator + "Me" + separator;
    for (const auto& [text, time] : records) {
        bytes += text + separator + (time.empty() ? "" : " " + time + " ") + separator;
    }
    return bytes;
}

}  // namespace syllabeat::lyricstool::testing
