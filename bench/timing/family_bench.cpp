// How the snap does on songs of voice engines and backings apart from those it was trained on:
// for each family of scripts/make-timing-songs.py's set, simulated presses dated back by the
// calibrated lag, against the same times snapped to the syllables' starts.
//
//   family_bench SONG_FOLDER [--role score|train|all] [--least-score S|any] [--margin M|any] [--trace]
//
// --least-score and --margin gate the snap otherwise than the model does (any: no gate).
// One table per family (WAV and MP3 pooled): p50 / p90 / max of the error, the share within
// 15 ms, and the wrong-snap rate: of the times the lag put within 15 ms, the share the snap
// moved further. Then why the large errors happen (a drum hit within 6 ms, before or after the
// syllable) and how syllables that start hissed (s, f, h, z, v, j) fare against vowels and
// sonorants, and how many syllable starts have a candidate within 15 ms at all (the most any
// choice among the candidates can bring there). --trace prints each syllable's errors, and how
// far its nearest candidate lies, on stderr.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/start_evidence.h"
#include "analysis/start_features.h"
#include "analysis/start_model.h"
#include "analysis/start_snap.h"
#include "command.h"
#include "error_stats.h"
#include "family_set.h"
#include "resource_use.h"
#include "simulated_pass.h"

namespace {

using namespace syllabeat;

constexpr int kRate = 22050;
constexpr double kOnHitS = 0.006;

struct Tally {
    std::vector<double> truth, lagged, snapped;
    int goodBefore = 0, goodSnappedWrong = 0, moved = 0;
    int large = 0, largeOnHit = 0, largeOnHitBefore = 0;
    int hissed = 0, hissedGood = 0, sonorant = 0, sonorantGood = 0;
    int found = 0;  // syllable starts with a candidate within 15 ms: the most any snap can reach
    double cpuMs = 0.0, songS = 0.0;
};

struct Settings {
    std::string folder;
    std::string role = "score";
    analysis::StartGate gate = analysis::startModelGate();
    bool trace = false;
};

Settings parse(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: family_bench SONG_FOLDER [--role score|train|all] [--trace]\n");
        std::exit(2);
    }
    Settings s;
    s.folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--role" && i + 1 < argc) {
            s.role = argv[++i];
            if (s.role != "score" && s.role != "train" && s.role != "all") {
                std::fprintf(stderr, "family_bench: --role takes score, train or all\n");
                std::exit(2);
            }
        } else if ((flag == "--least-score" || flag == "--margin") && i + 1 < argc) {
            const std::string value = argv[++i];
            const double number = value == "any" ? -std::numeric_limits<double>::infinity() : std::stod(value);
            (flag == "--margin" ? s.gate.leastMargin : s.gate.leastScore) = number;
        } else if (flag == "--trace") {
            s.trace = true;
        } else {
            std::fprintf(stderr, "family_bench: unknown option %s\n", flag.c_str());
            std::exit(2);
        }
    }
    return s;
}

bool hitNear(const std::vector<double>& hitsS, double timeS) {
    const auto it = std::lower_bound(hitsS.begin(), hitsS.end(), timeS - kOnHitS);
    return it != hitsS.end() && *it <= timeS + kOnHitS;
}

bool candidateNear(const analysis::StartEvidence& evidence, double timeS) {
    const auto& c = evidence.candidates;
    const auto it = std::lower_bound(c.begin(), c.end(), timeS - bench::kGoodMs / 1e3,
                                     [](const analysis::StartCandidate& a, double t) { return a.timeS < t; });
    return it != c.end() && it->timeS <= timeS + bench::kGoodMs / 1e3;
}

// The signed distance from timeS to the nearest candidate, in ms.
double nearestMs(const analysis::StartEvidence& evidence, double timeS) {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& c : evidence.candidates) {
        if (std::fabs(c.timeS - timeS) < std::fabs(best)) best = c.timeS - timeS;
    }
    return best * 1e3;
}

void score(const bench::FamilySong& song, const std::string& path, unsigned seed, const Settings& s, Tally& tally) {
    const analysis::StartGate& gate = s.gate;
    const bool trace = s.trace;
    const std::vector<float> samples = bench::decodeMono(path, kRate);
    const bench::ResourceUse use;
    const analysis::StartEvidence evidence = analysis::findStartEvidence(samples, kRate);
    tally.cpuMs += use.cpuMs();
    tally.songS += double(samples.size()) / kRate;
    if (!evidence.ok()) throw std::runtime_error(evidence.error);

    const bench::Pass pass = bench::simulatePass(song.truthS, seed);
    std::vector<analysis::FirstSound> sounds;
    for (const auto& text : song.texts)
        sounds.push_back(analysis::firstSoundOf(std::vector<char32_t>(text.begin(), text.end())));
    const std::vector<double> snapped =
        analysis::snapTimesToStarts(evidence, pass.calibratedS, sounds, analysis::kSnapWindowS, gate);

    for (std::size_t i = 0; i < song.truthS.size(); ++i) {
        const double t = song.truthS[i];
        tally.found += candidateNear(evidence, t);
        const double lagErrMs = std::fabs(pass.calibratedS[i] - t) * 1e3;
        const double snapErrMs = std::fabs(snapped[i] - t) * 1e3;
        const bool goodBefore = lagErrMs <= bench::kGoodMs;
        const bool goodAfter = snapErrMs <= bench::kGoodMs;
        tally.goodBefore += goodBefore;
        tally.goodSnappedWrong += goodBefore && !goodAfter;
        tally.moved += snapped[i] != pass.calibratedS[i];
        if (!goodAfter) {
            ++tally.large;
            if (hitNear(song.hitsS, snapped[i])) {
                ++tally.largeOnHit;
                tally.largeOnHitBefore += snapped[i] < t;
            }
        }
        if (sounds[i] == analysis::FirstSound::Hiss) {
            ++tally.hissed;
            tally.hissedGood += goodAfter;
        } else if (sounds[i] == analysis::FirstSound::Vowel || sounds[i] == analysis::FirstSound::Nasal ||
                   sounds[i] == analysis::FirstSound::Liquid) {
            ++tally.sonorant;
            tally.sonorantGood += goodAfter;
        }
        if (trace) {
            std::fprintf(stderr, "%s %s %s nearest %+.1f lag %+.1f snapped %+.1f%s\n", song.name.c_str(),
                         path.ends_with(".mp3") ? "MP3" : "WAV", song.texts[i].c_str(), nearestMs(evidence, t),
                         (pass.calibratedS[i] - t) * 1e3, (snapped[i] - t) * 1e3,
                         hitNear(song.hitsS, snapped[i]) ? " on a hit" : "");
        }
    }
    tally.truth.insert(tally.truth.end(), song.truthS.begin(), song.truthS.end());
    tally.lagged.insert(tally.lagged.end(), pass.calibratedS.begin(), pass.calibratedS.end());
    tally.snapped.insert(tally.snapped.end(), snapped.begin(), snapped.end());
}

double percent(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

void printFamily(const std::string& family, const Tally& t) {
    const bench::ErrorStats lag = bench::errorStats(t.lagged, t.truth);
    const bench::ErrorStats snap = bench::errorStats(t.snapped, t.truth);
    std::printf("### %s: %zu syllables\n\n", family.c_str(), t.truth.size());
    std::printf("| times | p50 ms | p90 ms | max ms | <= 15 ms | wrong snaps |\n|---|---|---|---|---|---|\n");
    std::printf("| lag alone | %.1f | %.1f | %.1f | %.1f %% | |\n", lag.p50Ms, lag.p90Ms, lag.maxMs,
                100 * lag.withinShare);
    std::printf("| snapped | %.1f | %.1f | %.1f | %.1f %% | %.1f %% (%d of %d) |\n\n", snap.p50Ms, snap.p90Ms,
                snap.maxMs, 100 * snap.withinShare, percent(t.goodSnappedWrong, t.goodBefore), t.goodSnappedWrong,
                t.goodBefore);
    std::printf(
        "moved %.1f %%; over 15 ms: %d, %d of them within 6 ms of a drum hit (%d before the syllable); "
        "within 15 ms: hissed starts %.1f %% (%d), vowels and sonorants %.1f %% (%d)\n\n",
        percent(t.moved, int(t.truth.size())), t.large, t.largeOnHit, t.largeOnHitBefore,
        percent(t.hissedGood, t.hissed), t.hissed, percent(t.sonorantGood, t.sonorant), t.sonorant);
}

int run(const Settings& s) {
    const std::vector<bench::FamilySong> songs = bench::readFamilySet(s.folder);
    std::map<std::string, Tally> families;
    Tally all;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        const bench::FamilySong& song = songs[i];
        if ((s.role == "score" && song.training) || (s.role == "train" && !song.training)) continue;
        if (song.voice == "none") continue;  // no syllable to time
        Tally& tally = families[song.family()];
        for (int f = 0; f < 2; ++f) {
            score(song, f == 0 ? song.wavPath : song.mp3Path, 9000 + unsigned(i) * 2 + unsigned(f), s, tally);
        }
    }
    std::printf("## Families (%s): presses %.0f ms late, sigma %.0f ms, WAV and MP3; least score %.2f, margin %.2f\n\n",
                s.role.c_str(), bench::kPressLagS * 1e3, bench::kPressJitterS * 1e3, s.gate.leastScore,
                s.gate.leastMargin);
    std::printf(
        "| family | syllables | lag p50 | lag p90 | snap p50 | snap p90 | snap max | wrong snaps | over 15 ms on a hit "
        "| "
        "hissed <= 15 | sonorant <= 15 | candidate within 15 |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& [family, t] : families) {
        const bench::ErrorStats lag = bench::errorStats(t.lagged, t.truth);
        const bench::ErrorStats snap = bench::errorStats(t.snapped, t.truth);
        std::printf(
            "| %s | %zu | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f %% | %d of %d | %.0f %% | %.0f %% | %.0f %% |\n",
            family.c_str(), t.truth.size(), lag.p50Ms, lag.p90Ms, snap.p50Ms, snap.p90Ms, snap.maxMs,
            percent(t.goodSnappedWrong, t.goodBefore), t.largeOnHit, t.large, percent(t.hissedGood, t.hissed),
            percent(t.sonorantGood, t.sonorant), percent(t.found, int(t.truth.size())));
        all.cpuMs += t.cpuMs;
        all.songS += t.songS;
    }
    std::printf("\n");
    for (const auto& [family, t] : families) printFamily(family, t);
    std::printf("evidence CPU: %.1f ms per minute of song\n", all.cpuMs / (all.songS / 60.0));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(parse(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "family_bench: %s\n", e.what());
        return 1;
    }
}
