// Writes what the snap's model learns from: for simulated timing passes over the training songs,
// every candidate start near each calibrated press, its features and whether it lies within
// 15 ms of where the syllable starts.
//
//   start_training SCRATCH_FOLDER OUT.csv
//
// scripts/train-start-model.py turns the table into src/analysis/start_model_trees.inc.
#include <cmath>
#include <cstdio>
#include <exception>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/start_evidence.h"
#include "analysis/start_features.h"
#include "analysis/tap_lag.h"
#include "command.h"
#include "song_set.h"

namespace {

using namespace syllabeat;

constexpr double kLagS = 0.150;
constexpr double kJitterS = 0.040;
constexpr double kWindowS = 0.120;
constexpr double kGoodS = 0.015;
constexpr int kPassesPerSong = 4;  // each its own presses, for more cases of the same sound
constexpr int kCalibrationClicks = 16;

std::vector<char32_t> widened(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<double> calibratedPresses(const std::vector<double>& truthS, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> jitter(0.0, kJitterS);
    std::vector<double> clicks, clickPresses;
    for (int k = 0; k < kCalibrationClicks; ++k) {
        clicks.push_back(1.0 + 0.75 * k);
        clickPresses.push_back(clicks.back() + kLagS + jitter(random));
    }
    const auto lag = analysis::estimateTapLag(clicks, clickPresses);
    std::vector<double> calibrated;
    for (const double t : truthS) {
        const double floor = calibrated.empty() ? 0.0 : calibrated.back();
        calibrated.push_back(analysis::datePressBack(t + kLagS + jitter(random), lag ? lag->medianS : 0.0, floor));
    }
    return calibrated;
}

int run(const std::string& folder, const std::string& outPath) {
    FILE* out = std::fopen(outPath.c_str(), "w");
    if (!out) throw std::runtime_error("cannot write " + outPath);
    std::fprintf(out, "song,group,label,offset_ms");
    for (std::size_t k = 0; k < analysis::kStartFeatureCount; ++k) std::fprintf(out, ",f%zu", k);
    std::fprintf(out, "\n");
    long group = 0;
    for (const auto voicing : {bench::Voicing::Monophonic, bench::Voicing::Overlapping}) {
        const auto songs =
            bench::makeSongSet(folder + "/train-" + bench::voicingName(voicing), voicing, bench::SongGroup::Training);
        for (std::size_t s = 0; s < songs.size(); ++s) {
            const auto& song = songs[s];
            for (const std::string& path : {song.wavPath, song.mp3Path}) {
                const auto samples = bench::decodeMono(path, 22050);
                const auto evidence = analysis::findStartEvidence(samples, 22050);
                if (!evidence.ok()) throw std::runtime_error(evidence.error);
                for (int pass = 0; pass < kPassesPerSong; ++pass) {
                    const auto pressS = calibratedPresses(song.truthS, 5000 + unsigned(s) * 16 + unsigned(pass));
                    for (std::size_t i = 0; i < song.truthS.size(); ++i, ++group) {
                        std::vector<std::size_t> window;
                        for (std::size_t c = 0; c < evidence.candidates.size(); ++c) {
                            if (std::fabs(evidence.candidates[c].timeS - pressS[i]) <= kWindowS) window.push_back(c);
                        }
                        const auto first = analysis::firstSoundOf(widened(song.texts[i]));
                        for (std::size_t k = 0; k < window.size(); ++k) {
                            const double offsetS = evidence.candidates[window[k]].timeS - song.truthS[i];
                            const auto f = analysis::startFeatures(evidence, window, k, pressS[i], first);
                            std::fprintf(out, "%s,%ld,%d,%.2f", song.name.c_str(), group,
                                         std::fabs(offsetS) <= kGoodS ? 1 : 0, offsetS * 1e3);
                            for (const float v : f) std::fprintf(out, ",%.5g", v);
                            std::fprintf(out, "\n");
                        }
                    }
                }
            }
            std::fprintf(stderr, "%s %s done\n", bench::voicingName(voicing), song.name.c_str());
        }
    }
    std::fclose(out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: start_training SCRATCH_FOLDER OUT.csv\n");
        return 2;
    }
    try {
        return run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "start_training: %s\n", e.what());
        return 1;
    }
}
