#include "bench_song.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdint>
#include <string>

#include "lyrics/lyrics_file.h"

namespace syllabeat::bench {

namespace {

void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 16-bit mono PCM: a quiet tone that changes pitch at every syllable, so a listener could
// follow it; the measurements use the null output.
void writeWav(const QString& path, double seconds, const std::vector<double>& timesMs) {
    constexpr int kRate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::string bytes = "RIFF";
    putLe(bytes, 36 + frames * 2, 4);
    bytes += "WAVEfmt ";
    putLe(bytes, 16, 4);
    putLe(bytes, 1, 2);
    putLe(bytes, 1, 2);
    putLe(bytes, kRate, 4);
    putLe(bytes, kRate * 2, 4);
    putLe(bytes, 2, 2);
    putLe(bytes, 16, 2);
    bytes += "data";
    putLe(bytes, frames * 2, 4);
    std::size_t next = 0;
    double pitch = 220.0;
    double phase = 0.0;
    for (std::uint32_t f = 0; f < frames; ++f) {
        const double ms = f * 1000.0 / kRate;
        while (next < timesMs.size() && timesMs[next] <= ms) {
            pitch = 220.0 * std::pow(2.0, static_cast<double>(next % 12) / 12.0);
            ++next;
        }
        phase += 2 * M_PI * pitch / kRate;
        const auto sample = static_cast<std::int16_t>(3000 * std::sin(phase));
        putLe(bytes, static_cast<std::uint16_t>(sample), 2);
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace

BenchSong makeBenchSong(const QString& dir, double seconds, int syllables, BenchScript script) {
    BenchSong song;
    song.audioFile = QDir(dir).filePath(QStringLiteral("bench.wav"));
    lyrics::Sylls table;
    // Spread over the song, 300 ms from its start to 1 s before its end, unevenly.
    const double span = seconds > 0 ? (seconds - 1.3) * 1000.0 : syllables * 180.0;
    for (int k = 1; k <= syllables; ++k) {
        const double even = 300.0 + span * (k - 1) / std::max(1, syllables - 1);
        const double wobble = (k % 3 == 0) ? 40.0 : (k % 3 == 1 ? -25.0 : 0.0);
        const double ms = std::floor(k == 1 ? even : even + wobble);
        song.timesMs.push_back(ms);
        std::string text;
        switch (script) {
        case BenchScript::Latin: text = (k % 2 == 1) ? "la" : "lu "; break;
        case BenchScript::Chinese: text = (k % 2 == 1) ? "\xE6\x9C\x88" : "\xE4\xBA\xAE "; break;
        case BenchScript::Japanese: text = (k % 2 == 1) ? "\xE3\x81\x95" : "\xE3\x81\x8F "; break;
        }
        if (k % 8 == 0) text += "\r\n";
        table.SetText(k, lyrics::SlotValue::fromText(text));
        table.SetTime(k, lyrics::SlotValue::fromNumber(ms));
    }
    const std::string bytes =
        lyrics::serializeLyrics({"WAV", "Benchmark song", "2026", "Syllabeat", "bench"}, table, syllables);
    song.lyricsFile = QDir(dir).filePath(QStringLiteral("bench.sbt"));
    QFile file(song.lyricsFile);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (seconds > 0) writeWav(song.audioFile, seconds, song.timesMs);
    return song;
}

}  // namespace syllabeat::bench
