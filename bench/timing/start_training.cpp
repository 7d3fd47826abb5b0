// Writes what the snap's model learns from: for simulated timing passes over the training songs,
// every candidate start near each calibrated press, its features and whether it lies within
// 15 ms of where the syllable starts. The songs are the espeak-ng ones over sox chords made in
// SCRATCH_FOLDER (family "espeak+synth") and the training families of SONG_FOLDER
// (scripts/make-timing-songs.py), those of them the snap moves times on (a voice alone or over
// a quiet pad); each row names its family, so that the trainer can hold families out.
//
//   start_training SCRATCH_FOLDER SONG_FOLDER OUT.csv
//
// scripts/train-start-model.py turns the table into src/analysis/start_model_trees.inc.
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/start_evidence.h"
#include "analysis/start_features.h"
#include "command.h"
#include "family_set.h"
#include "simulated_pass.h"
#include "song_set.h"

namespace {

using namespace syllabeat;

// The limit counts on both sides and includes its edge: for a press at 2.000 s, candidates from
// 1.880 s to 2.120 s are kept.
constexpr double kWindowS = 0.120;
constexpr double kGoodS = 0.015;
constexpr int kPassesPerSong = 4;  // each its own presses, for more cases of the same sound

// Each char becomes one char32_t, with no UTF-8 decoding.
std::vector<char32_t> widened(const std::string& text) { return {text.begin(), text.end()}; }

struct TrainingSong {
    std::string name;
    std::string family;
    std::vector<std::string> paths;
    std::vector<double> truthS;
    std::vector<std::string> texts;
};

std::vector<TrainingSong> trainingSongs(const std::string& scratch, const std::string& songFolder) {
    std::vector<TrainingSong> songs;
    for (const auto voicing : {bench::Voicing::Monophonic, bench::Voicing::Overlapping}) {
        for (const auto& song : bench::makeSongSet(scratch + "/train-" + bench::voicingName(voicing), voicing,
                                                   bench::SongGroup::Training)) {
            songs.push_back({std::string(bench::voicingName(voicing)) + "-" + song.name,
                             "espeak+synth",
                             {song.wavPath, song.mp3Path},
                             song.truthS,
                             song.texts});
        }
    }
    for (const auto& song : bench::readFamilySet(songFolder)) {
        if (!song.training) continue;
        songs.push_back({song.name, song.family(), {song.wavPath, song.mp3Path}, song.truthS, song.texts});
    }
    return songs;
}

int run(const std::string& scratch, const std::string& songFolder, const std::string& outPath) {
    FILE* out = std::fopen(outPath.c_str(), "w");
    if (!out) throw std::runtime_error("cannot write " + outPath);
    std::fprintf(out, "song,family,group,label,offset_ms");
    for (std::size_t k = 0; k < analysis::kStartFeatureCount; ++k) std::fprintf(out, ",f%zu", k);
    std::fprintf(out, "\n");
    long group = 0;
    const auto songs = trainingSongs(scratch, songFolder);
    for (std::size_t s = 0; s < songs.size(); ++s) {
        const auto& song = songs[s];
        for (const std::string& path : song.paths) {
            const auto samples = bench::decodeMono(path, 22050);
            const auto evidence = analysis::findStartEvidence(samples, 22050);
            if (!evidence.ok()) throw std::runtime_error(evidence.error);
            // The snap moves times only on a voice alone or over a quiet pad: only such songs
            // teach the model, and only such families choose its gate.
            if (!evidence.voiceStandsAlone()) continue;
            for (int pass = 0; pass < kPassesPerSong; ++pass) {
                const auto pressS =
                    bench::simulatePass(song.truthS, 5000 + unsigned(s) * 16 + unsigned(pass)).calibratedS;
                for (std::size_t i = 0; i < song.truthS.size(); ++i, ++group) {
                    std::vector<std::size_t> window;
                    for (std::size_t c = 0; c < evidence.candidates.size(); ++c) {
                        if (std::fabs(evidence.candidates[c].timeS - pressS[i]) <= kWindowS) window.push_back(c);
                    }
                    const auto first = analysis::firstSoundOf(widened(song.texts[i]));
                    for (std::size_t k = 0; k < window.size(); ++k) {
                        const double offsetS = evidence.candidates[window[k]].timeS - song.truthS[i];
                        const auto f = analysis::startFeatures(evidence, window, k, pressS[i], first);
                        std::fprintf(out, "%s,%s,%ld,%d,%.2f", song.name.c_str(), song.family.c_str(), group,
                                     std::fabs(offsetS) <= kGoodS ? 1 : 0, offsetS * 1e3);
                        for (const float v : f) std::fprintf(out, ",%.5g", v);
                        std::fprintf(out, "\n");
                    }
                    // A row for the press itself, so the trainer sees where no candidate is right.
                    std::fprintf(out, "%s,%s,%ld,-1,%.2f", song.name.c_str(), song.family.c_str(), group,
                                 (pressS[i] - song.truthS[i]) * 1e3);
                    for (std::size_t k = 0; k < analysis::kStartFeatureCount; ++k) std::fprintf(out, ",0");
                    std::fprintf(out, "\n");
                }
            }
        }
        std::fprintf(stderr, "%s done\n", song.name.c_str());
    }
    std::fclose(out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: start_training SCRATCH_FOLDER SONG_FOLDER OUT.csv\n");
        return 2;
    }
    try {
        return run(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "start_training: %s\n", e.what());
        return 1;
    }
}
