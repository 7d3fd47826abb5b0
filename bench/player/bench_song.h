#pragma once
// Songs made up for the measurements: a WAV file of the given length and a lyrics file
// beside it with evenly spread syllables, lines of eight.

#include <QString>
#include <vector>

namespace syllabeat::bench {

struct BenchSong {
    QString lyricsFile;
    QString audioFile;
    std::vector<double> timesMs;  // of syllables 1..N
};

// Writes dir/bench.wav (seconds long; none when seconds is 0) and dir/bench.sbt.
// The syllables' script: Latin ("la", "lu ") gives an 8-bit file, Chinese ("月", "亮 ") and
// Japanese ("さ", "く ") a UTF-8 one of three bytes a character.
enum class BenchScript { Latin, Chinese, Japanese };

BenchSong makeBenchSong(const QString& dir, double seconds, int syllables, BenchScript script = BenchScript::Latin);

}  // namespace syllabeat::bench
