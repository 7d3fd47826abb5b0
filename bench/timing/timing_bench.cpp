// How close tapped times come to where syllables start: raw presses, after taking off the
// calibrated lag, and after snapping to onsets, on a generated song set; and what the onset
// search costs per song and for a five-minute song.
//
//   timing_bench SCRATCH_FOLDER [--method hfc] [--threshold 0.5|default] [--whitening on|off]
//                [--compression LAMBDA] [--min-gap-ms 50] [--hop SAMPLES] [--buffer SAMPLES] [--delay-hops 4.3]
//                [--whole-band] [--low-hz 150] [--high-hz 3000] [--window-ms 120] [--rate 22050]
//                [--confirm complex|none] [--confirm-threshold 1.0] [--confirm-within-ms 10]
//                [--nearest] [--set mono|overlap|both] [--truth sound|two-percent] [--summary] [--trace]
//
// --nearest snaps to the nearest onset, confirmed or not. --truth two-percent scores against where
// each syllable first rises above 2 % of its peak instead of where its sound starts (the presses
// stay the same).
// Without an option the library's defaults hold, and both sets are measured: "mono", where each
// syllable stops where the next starts, as one voice sings, and "overlap", the harder set where
// each syllable rings on under the next.
//
// The songs stay in SCRATCH_FOLDER/mono and SCRATCH_FOLDER/overlap and are reused by the next run; --summary prints one
// line a format (for comparing settings), --trace each syllable's text, its nearest onset's and
// nearest confirmed onset's error, and its error calibrated and snapped (WAV).
#include <malloc.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/onsets.h"
#include "analysis/snap.h"
#include "analysis/start_evidence.h"
#include "analysis/start_snap.h"
#include "analysis/tap_lag.h"
#include "command.h"
#include "error_stats.h"
#include "resource_use.h"
#include "simulated_pass.h"
#include "song_set.h"

namespace {

using namespace syllabeat;

using bench::Pass;
using bench::simulatePass;
// This and the jitter serve only the report's text; the presses themselves come from simulatePass.
constexpr double kLagS = bench::kPressLagS;
constexpr double kJitterS = bench::kPressJitterS;

// The initial values are what a run without options uses; parse overwrites only what the command
// line names.
struct Settings {
    std::string folder;
    analysis::OnsetOptions onsets;
    double windowS = analysis::kSnapWindowS;
    bool nearest = false;          // snap to the nearest onset, not the nearest confirmed one first
    bool twoPercentTruth = false;  // score against the rise above 2 % of the peak
    bool summary = false;
    bool trace = false;  // each syllable's nearest onset on stderr
    int rate = 22050;    // what the songs are decoded to for the onset search
    std::vector<bench::Voicing> sets{bench::Voicing::Monophonic, bench::Voicing::Overlapping};
};

// "default" leaves the value to aubio's default for the method.
std::optional<double> optionalNumber(const std::string& value) {
    // Reports show such an empty value as threshold -1.00. Text that is neither "default" nor a
    // number makes std::stod throw, which ends the run through main's catch.
    if (value == "default") return std::nullopt;
    return std::stod(value);
}

// Unknown options and missing values end the program here with status 2, before any song is made.
// A number that can't be read throws instead and gives status 1.
Settings parse(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: timing_bench SCRATCH_FOLDER [options]\n");
        std::exit(2);
    }
    Settings s;
    s.folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        // Returns the argument after the current flag and moves i onto it, so the loop doesn't
        // read the value as an option. Whatever follows is taken as the value, even if it begins
        // with two dashes.
        const auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "timing_bench: %s needs a value\n", flag.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (flag == "--method")
            s.onsets.method = next();
        else if (flag == "--threshold")
            s.onsets.threshold = optionalNumber(next());
        else if (flag == "--whitening")
            s.onsets.adaptiveWhitening = next() == "on";
        else if (flag == "--compression")
            s.onsets.compression = std::stod(next());
        else if (flag == "--min-gap-ms")
            s.onsets.minGapMs = std::stod(next());
        else if (flag == "--hop")
            s.onsets.hopSize = std::stoi(next());
        else if (flag == "--delay-hops")
            s.onsets.delayHops = std::stod(next());
        else if (flag == "--buffer")
            s.onsets.bufferSize = std::stoi(next());
        else if (flag == "--whole-band")
            s.onsets.voiceBandOnly = false;
        else if (flag == "--low-hz")
            s.onsets.voiceBand.lowHz = std::stod(next());
        else if (flag == "--high-hz")
            s.onsets.voiceBand.highHz = std::stod(next());
        else if (flag == "--window-ms")
            s.windowS = std::stod(next()) / 1e3;
        else if (flag == "--confirm") {
            // "none" is stored as an empty method name, which the summary line turns back into
            // "none".
            const std::string method = next();
            s.onsets.confirmMethod = method == "none" ? std::string() : method;
        } else if (flag == "--confirm-threshold")
            s.onsets.confirmThreshold = std::stod(next());
        else if (flag == "--confirm-within-ms")
            s.onsets.confirmWithinMs = std::stod(next());
        else if (flag == "--nearest")
            s.nearest = true;
        else if (flag == "--truth") {
            const std::string truth = next();
            if (truth != "sound" && truth != "two-percent") {
                std::fprintf(stderr, "timing_bench: --truth takes sound or two-percent\n");
                std::exit(2);
            }
            s.twoPercentTruth = truth == "two-percent";
        } else if (flag == "--summary")
            s.summary = true;
        else if (flag == "--trace")
            s.trace = true;
        else if (flag == "--rate")
            s.rate = std::stoi(next());
        else if (flag == "--set") {
            const std::string set = next();
            if (set == "mono")
                s.sets = {bench::Voicing::Monophonic};
            else if (set == "overlap")
                s.sets = {bench::Voicing::Overlapping};
            else if (set != "both") {
                std::fprintf(stderr, "timing_bench: --set takes mono, overlap or both\n");
                std::exit(2);
            }
        } else {
            std::fprintf(stderr, "timing_bench: unknown option %s\n", flag.c_str());
            std::exit(2);
        }
    }
    return s;
}

// Results of one format over all songs of a set. The vectors run in parallel: entry n of each
// belongs to the syllable whose start is truth[n], so every song has to add one entry per syllable
// to each of them, in the same order.
struct Pooled {
    std::vector<double> truth, presses, calibrated, snapped, nearestOnset, startSnapped;
    // Has no count of good presses of its own: it is reported against goodBefore, since both ways
    // of snapping start from the same calibrated presses.
    int startGoodSnappedWrong = 0;
    double startCpuMs = 0.0, startPeakMb = 0.0;
    // Each snapped syllable counts in either goodBefore or badBefore, so the two add up to the
    // number of syllables.
    int goodBefore = 0, goodSnappedWrong = 0, badBefore = 0, badSnappedRight = 0;
    // Why snapped times miss by more than 15 ms: no onset that close to the start, the one there
    // not confirmed while another in the window is, or another confirmed one nearer the press.
    int missNoOnset = 0, missUnconfirmed = 0, missOther = 0;
    // CPU time and song length are sums, so that their ratio gives a cost per minute; the peak is
    // the largest of any single song.
    double cpuMs = 0.0, songS = 0.0, peakMb = 0.0;
};

void add(std::vector<double>& to, const std::vector<double>& from) { to.insert(to.end(), from.begin(), from.end()); }

// Runs the onset search with the chosen options and hands its cost back through the last two
// parameters. A failed search throws, so callers get only usable results.
analysis::OnsetDetection detect(const std::vector<float>& samples, int rate, const Settings& s, double& cpuMs,
                                double& peakMb) {
    // Created right before the search and read right after it, so that decoding and scoring stay
    // out of the figures.
    const bench::ResourceUse use;
    analysis::OnsetDetection found = analysis::detectOnsets(samples, rate, s.onsets);
    cpuMs = use.cpuMs();
    peakMb = use.peakRiseMb();
    if (!found.ok()) throw std::runtime_error(found.error);
    return found;
}

// Measures the start model's evidence the same way detect measures the onset search. It takes no
// Settings, so the onset options have no effect on the start model; only the rate and the snap
// window reach it.
analysis::StartEvidence startEvidence(const std::vector<float>& samples, int rate, double& cpuMs, double& peakMb) {
    const bench::ResourceUse use;
    analysis::StartEvidence evidence = analysis::findStartEvidence(samples, rate);
    cpuMs = use.cpuMs();
    peakMb = use.peakRiseMb();
    if (!evidence.ok()) throw std::runtime_error(evidence.error);
    return evidence;
}

// Gives one entry per text in the same order, so entry k goes with calibrated press k when both
// are passed to snapTimesToStarts.
std::vector<analysis::FirstSound> firstSounds(const std::vector<std::string>& texts) {
    std::vector<analysis::FirstSound> sounds;
    for (const auto& text : texts) {
        const std::vector<char32_t> wide(text.begin(), text.end());
        sounds.push_back(analysis::firstSoundOf(wide));
    }
    return sounds;
}

// Relies on confirmed having an entry for each time in timesS. The kept onsets stay in their
// original order.
std::vector<double> confirmedOnsets(const analysis::OnsetDetection& found) {
    std::vector<double> times;
    for (std::size_t i = 0; i < found.timesS.size(); ++i) {
        if (found.confirmed[i]) times.push_back(found.timesS[i]);
    }
    return times;
}

// The median signed difference, of the times within withinMs of their truth.
double medianOffsetMs(const std::vector<double>& timesS, const std::vector<double>& truthS, double withinMs) {
    std::vector<double> offsetsMs;
    for (std::size_t i = 0; i < timesS.size() && i < truthS.size(); ++i) {
        const double offsetMs = (timesS[i] - truthS[i]) * 1e3;
        // Starts with no onset near them would otherwise pull the median towards misses, when it
        // is meant to show how early or late the matching onsets lie.
        if (std::fabs(offsetMs) <= withinMs) offsetsMs.push_back(offsetMs);
    }
    // With nothing in range the result is 0.0, which reads the same as no offset at all.
    if (offsetsMs.empty()) return 0.0;
    // For an even count this is the upper of the two middle values: -4, -1, 2 and 5 give index 2
    // and so 2. nth_element puts just that one value in its sorted place, which is enough here.
    const auto middle = offsetsMs.begin() + static_cast<std::ptrdiff_t>(offsetsMs.size() / 2);
    std::nth_element(offsetsMs.begin(), middle, offsetsMs.end());
    return *middle;
}

// withinShare is a fraction, so 0.875 is printed as 87.5 %.
void printRow(const char* label, const std::vector<double>& times, const std::vector<double>& truth) {
    const bench::ErrorStats e = bench::errorStats(times, truth);
    std::printf("| %-34s | %6.1f | %6.1f | %6.1f | %5.1f %% |\n", label, e.p50Ms, e.p90Ms, e.maxMs,
                100.0 * e.withinShare);
}

// One set's table; returns its songs' WAV files.
std::vector<std::string> runSet(const Settings& s, bench::Voicing voicing) {
    const char* setName = bench::voicingName(voicing);
    // Each set has its own folder, so the reuse of earlier songs can't mix the two voicings.
    std::vector<bench::BenchSong> songs = bench::makeSongSet(s.folder + "/" + setName, voicing);
    std::vector<std::string> wavPaths;
    for (const auto& song : songs) wavPaths.push_back(song.wavPath);
    std::vector<Pass> passes;
    // One pass per song, shared by both formats, so WAV and MP3 results differ only through the
    // audio. This has to come before truthS is replaced below, or the presses would move with the
    // choice of truth. The fixed seeds make runs comparable.
    for (std::size_t i = 0; i < songs.size(); ++i) passes.push_back(simulatePass(songs[i].truthS, 2000 + unsigned(i)));
    if (s.twoPercentTruth) {
        // Replacing truthS in place lets all the scoring below use the chosen truth without asking
        // again which one it is.
        for (auto& song : songs) song.truthS = song.peakTruthS;
    }

    const char* formats[] = {"WAV", "MP3"};
    // Index 0 is WAV and 1 is MP3, here and in the other two-element arrays of this function.
    Pooled pooled[2];
    if (!s.summary) {
        std::printf("## %s set: %s\n\n", setName,
                    voicing == bench::Voicing::Monophonic ? "one voice, each syllable stops where the next starts"
                                                          : "each syllable rings on under the next (harder)");
        std::printf(
            "| song | beat | length s | syllables | lag ms | onsets WAV/MP3 | CPU ms WAV | peak MB | p90 snapped "
            "WAV/MP3 ms |\n");
        std::printf("|---|---|---|---|---|---|---|---|---|\n");
    }
    for (std::size_t i = 0; i < songs.size(); ++i) {
        const bench::BenchSong& song = songs[i];
        const Pass& pass = passes[i];
        // These hold the song's own table row. Onset counts and p90 are kept per format, while CPU
        // time and peak memory are taken from the WAV alone.
        std::size_t onsetCounts[2]{};
        double p90[2]{}, cpuMs = 0.0, peakMb = 0.0;
        for (int f = 0; f < 2; ++f) {
            const std::vector<float> samples = bench::decodeMono(f == 0 ? song.wavPath : song.mp3Path, s.rate);
            double songCpu = 0.0, songPeak = 0.0;
            const auto found = detect(samples, s.rate, s, songCpu, songPeak);
            if (f == 0) {
                cpuMs = songCpu;
                peakMb = songPeak;
            }
            // The first form sees bare onset times, so confirmation plays no part in it; the
            // second gets the whole detection, with its confirmed flags.
            const std::vector<double> snapped =
                s.nearest ? analysis::snapTimes(found.timesS, pass.calibratedS, s.windowS)
                          : analysis::snapTimesToDetection(found, pass.calibratedS, s.windowS);
            Pooled& p = pooled[f];
            {
                // The start model works on the same samples and presses as the onset snap, so the
                // two can be compared syllable by syllable. It runs whatever --nearest says.
                double startCpu = 0.0, startPeak = 0.0;
                const auto evidence = startEvidence(samples, s.rate, startCpu, startPeak);
                const auto byModel =
                    analysis::snapTimesToStarts(evidence, pass.calibratedS, firstSounds(song.texts), s.windowS);
                add(p.startSnapped, byModel);
                for (std::size_t k = 0; k < byModel.size(); ++k) {
                    // A press 10 ms off that the model moves to 22 ms off counts as good turned
                    // wrong; one that was 20 ms off before is not counted, wherever it ends up.
                    const bool goodBefore = std::fabs(pass.calibratedS[k] - song.truthS[k]) * 1e3 <= bench::kGoodMs;
                    p.startGoodSnappedWrong +=
                        goodBefore && std::fabs(byModel[k] - song.truthS[k]) * 1e3 > bench::kGoodMs;
                }
                // Summed over the songs, unlike the peak below, which keeps the highest.
                p.startCpuMs += startCpu;
                p.startPeakMb = std::max(p.startPeakMb, startPeak);
            }
            add(p.truth, song.truthS);
            add(p.presses, pass.pressesS);
            add(p.calibrated, pass.calibratedS);
            add(p.snapped, snapped);
            for (std::size_t k = 0; k < song.truthS.size(); ++k) {
                const double t = song.truthS[k];
                // Searches from the true start, not from the press, with limits of 1e9 s that no
                // song reaches. The result shows how close the onset search itself came, whatever
                // the snap then chose.
                p.nearestOnset.push_back(analysis::snapTime(found.timesS, t, -1e9, 1e9, 1e9));
                const double nearestConfirmed = analysis::snapTime(confirmedOnsets(found), t, -1e9, 1e9, 1e9);
                // Sorts each miss into exactly one cause, so the three counts add up to all
                // misses. With the start at 10.000 s, a snap to 10.040 s, an onset at 10.005 s and
                // the nearest confirmed one at 10.040 s, the miss counts as unconfirmed. The order
                // matters: without a close onset there can be no close confirmed one either, so
                // that case is tested first.
                if (std::fabs(snapped[k] - t) * 1e3 > bench::kGoodMs) {
                    if (std::fabs(p.nearestOnset.back() - t) * 1e3 > bench::kGoodMs)
                        ++p.missNoOnset;
                    else if (std::fabs(nearestConfirmed - t) * 1e3 > bench::kGoodMs)
                        ++p.missUnconfirmed;
                    else
                        ++p.missOther;
                }
                // Goes to stderr, which keeps the tables on stdout whole. All four figures are
                // signed milliseconds from the true start, positive when late.
                if (s.trace && f == 0) {
                    std::fprintf(stderr, "%s %s nearest %.1f confirmed %.1f calibrated %.1f snapped %.1f\n",
                                 song.name.c_str(), song.texts[k].c_str(), (p.nearestOnset.back() - t) * 1e3,
                                 (nearestConfirmed - t) * 1e3, (pass.calibratedS[k] - t) * 1e3, (snapped[k] - t) * 1e3);
                }
            }
            for (std::size_t k = 0; k < snapped.size(); ++k) {
                // Good before and after are judged against the same limit. A time going from 8 to
                // 3 ms off raises only goodBefore; one going from 25 to 5 ms off raises badBefore
                // and badSnappedRight.
                const bool goodBefore = std::fabs(pass.calibratedS[k] - song.truthS[k]) * 1e3 <= bench::kGoodMs;
                const bool goodAfter = std::fabs(snapped[k] - song.truthS[k]) * 1e3 <= bench::kGoodMs;
                p.goodBefore += goodBefore;
                p.goodSnappedWrong += goodBefore && !goodAfter;
                p.badBefore += !goodBefore;
                p.badSnappedRight += !goodBefore && goodAfter;
            }
            p.cpuMs += songCpu;
            // The length comes from the decoded samples. The cast keeps the fraction of a second,
            // which a division of whole numbers would drop.
            p.songS += double(samples.size()) / s.rate;
            // The peak is a maximum because memory used for one song says nothing about the next;
            // adding them up would give a figure no run ever reached.
            p.peakMb = std::max(p.peakMb, songPeak);
            onsetCounts[f] = found.timesS.size();
            // Scored for this song alone, while the tables at the end pool all syllables, so long
            // songs weigh more there.
            p90[f] = bench::errorStats(snapped, song.truthS).p90Ms;
        }
        if (!s.summary) {
            std::printf("| %s | %s | %.0f | %zu | %.1f | %zu/%zu | %.0f | %.1f | %.1f/%.1f |\n", song.name.c_str(),
                        song.beat ? "yes" : "no", song.lengthS, song.truthS.size(), pass.lagS * 1e3, onsetCounts[0],
                        onsetCounts[1], cpuMs, peakMb, p90[0], p90[1]);
        }
    }

    const auto& o = s.onsets;
    if (s.summary) {
        // Each format gets two lines, one for the onset snap with its settings and one for the
        // start model. Both use the same count of good presses as their base.
        for (int f = 0; f < 2; ++f) {
            const auto e = bench::errorStats(pooled[f].snapped, pooled[f].truth);
            std::printf(
                "%-7s %s %s thr %.2f white %s confirm %s gap %.0f hop %d band %s: snapped p50 %.1f p90 %.1f max %.1f "
                "ms, within %.1f %%, "
                "good->wrong %d/%d\n",
                setName, formats[f], o.method.c_str(), o.threshold.value_or(-1.0),
                o.adaptiveWhitening ? (*o.adaptiveWhitening ? "on" : "off") : "default",
                o.confirmMethod.empty() ? "none" : o.confirmMethod.c_str(), o.minGapMs, analysis::hopSizeFor(o, s.rate),
                o.voiceBandOnly ? "voice" : "whole", e.p50Ms, e.p90Ms, e.maxMs, 100.0 * e.withinShare,
                pooled[f].goodSnappedWrong, pooled[f].goodBefore);
            const auto m = bench::errorStats(pooled[f].startSnapped, pooled[f].truth);
            std::printf(
                "%-7s %s start model: snapped p50 %.1f p90 %.1f max %.1f ms, within %.1f %%, good->wrong %d/%d\n",
                setName, formats[f], m.p50Ms, m.p90Ms, m.maxMs, 100.0 * m.withinShare, pooled[f].startGoodSnappedWrong,
                pooled[f].goodBefore);
        }
        return wavPaths;
    }

    // Either format could supply the syllable count, as both pool the same truth. The voice band's
    // text is a temporary string that lives until printf returns; keeping its c_str() in a
    // variable before the call would leave a dangling pointer.
    std::printf(
        "\n%zu songs, %zu syllables; onsets: %s, threshold %.2f, min gap %.0f ms, hop %d, buffer %d, %s; "
        "snap window %.0f ms; presses %.0f ms late, sigma %.0f ms\n\n",
        songs.size(), pooled[0].truth.size(), o.method.c_str(), o.threshold.value_or(-1.0), o.minGapMs,
        analysis::hopSizeFor(o, s.rate), analysis::bufferSizeFor(o, s.rate),
        o.voiceBandOnly ? ("voice band " + std::to_string(int(o.voiceBand.lowHz)) + "-" +
                           std::to_string(int(o.voiceBand.highHz)) + " Hz")
                              .c_str()
                        : "whole band",
        s.windowS * 1e3, kLagS * 1e3, kJitterS * 1e3);
    std::printf("| %-34s | p50 ms | p90 ms | max ms | <= 15 ms |\n", "error against the syllable's start");
    std::printf("|---|---|---|---|---|\n");
    // Presses and calibration don't depend on the audio format, so these two rows appear once,
    // from the WAV results.
    printRow("raw presses", pooled[0].presses, pooled[0].truth);
    printRow("after calibration", pooled[0].calibrated, pooled[0].truth);
    for (int f = 0; f < 2; ++f) {
        const std::string label = std::string("after calibration and snap, ") + formats[f];
        printRow(label.c_str(), pooled[f].snapped, pooled[f].truth);
    }
    for (int f = 0; f < 2; ++f) {
        const std::string label = std::string("calibration + start model, ") + formats[f];
        printRow(label.c_str(), pooled[f].startSnapped, pooled[f].truth);
    }
    // Shows the least error that any choice among the found onsets could give. The gap between
    // this row and the snapped one is due to the choice, the rest to the onset search.
    for (int f = 0; f < 2; ++f) {
        const std::string label = std::string("the onset nearest the start, ") + formats[f];
        printRow(label.c_str(), pooled[f].nearestOnset, pooled[f].truth);
    }
    std::printf("\n");
    // Uses the onsets nearest the true starts, not the snapped times, so a steady shift here
    // points to the detector's delay and not to wrong choices in the snap.
    for (int f = 0; f < 2; ++f) {
        std::printf("%s: onsets within 30 ms of a start lie %.1f ms from it at the median (negative: early)\n",
                    formats[f], medianOffsetMs(pooled[f].nearestOnset, pooled[f].truth, 30.0));
    }
    for (int f = 0; f < 2; ++f) {
        // The shares below divide by at least 1, so a set without a single good press prints 0.0 %
        // instead of dividing by zero.
        const Pooled& p = pooled[f];
        std::printf(
            "%s: good times (<= 15 ms) snapped to a wrong onset: %d of %d (%.1f %%); others snapped right: "
            "%d of %d\n",
            formats[f], p.goodSnappedWrong, p.goodBefore, 100.0 * p.goodSnappedWrong / std::max(1, p.goodBefore),
            p.badSnappedRight, p.badBefore);
        std::printf(
            "%s: missed by more than 15 ms: %d with no onset within 15 ms of the start, %d where that onset is "
            "unconfirmed, %d otherwise\n",
            formats[f], p.missNoOnset, p.missUnconfirmed, p.missOther);
        // For example, 90 ms of CPU time over 180 s of songs is 30 ms per minute.
        std::printf("%s: analysis CPU %.1f ms per minute of song, peak memory rise %.1f MB at most\n", formats[f],
                    p.cpuMs / (p.songS / 60.0), p.peakMb);
        std::printf(
            "%s: start model: good times snapped wrong %d of %d (%.1f %%); its evidence CPU %.1f ms per minute of "
            "song, peak memory rise %.1f MB at most\n",
            formats[f], p.startGoodSnappedWrong, p.goodBefore,
            100.0 * p.startGoodSnappedWrong / std::max(1, p.goodBefore), p.startCpuMs / (p.songS / 60.0),
            p.startPeakMb);
    }
    std::printf("\n");
    return wavPaths;
}

// Measures the chosen sets in order, then times both searches on one long signal. That last part
// only looks at cost: nothing in it is compared with a truth.
int runBench(const Settings& s) {
    std::vector<std::string> wavPaths;
    for (const bench::Voicing voicing : s.sets) {
        const auto paths = runSet(s, voicing);
        // Keeps the first set's paths only, so the long song isn't built from both sets.
        if (wavPaths.empty()) wavPaths = paths;
    }
    // Summary output is meant for comparing accuracy between settings, so the slow cost runs are
    // left out.
    if (s.summary) return 0;

    // A five-minute song: the first set's songs end to end.
    for (const int rate : {s.rate, 44100}) {
        // Built anew for each rate, since the files are decoded straight to that rate. The second
        // rate shows what the searches cost on audio that isn't brought down to the usual 22050
        // Hz.
        std::vector<float> samples;
        for (const auto& path : wavPaths) {
            const auto more = bench::decodeMono(path, rate);
            samples.insert(samples.end(), more.begin(), more.end());
        }
        // A copy is needed because a vector can't insert its own range into itself: growing may
        // move the storage the iterators point to. It also keeps the repeated piece the same
        // length each time. Songs of 70 s in total grow to 140, 210, 280 and 350 s. The loop ends
        // only if at least one sample was decoded.
        const std::vector<float> once = samples;
        while (samples.size() < std::size_t(300 * rate)) samples.insert(samples.end(), once.begin(), once.end());
        // Cuts the overshoot, so the length is exact: at 22050 Hz that is 6,615,000 samples, or
        // about 25.2 MB of floats, the size printed beside the memory rise.
        samples.resize(std::size_t(300 * rate));
        double cpuMs = 0.0, peakMb = 0.0;
        const auto found = detect(samples, rate, s, cpuMs, peakMb);
        std::printf("5-minute song at %d Hz: %zu onsets, CPU %.0f ms, peak memory rise %.1f MB (samples %.1f MB)\n",
                    rate, found.timesS.size(), cpuMs, peakMb, double(samples.size() * sizeof(float)) / 1048576.0);
        // Overwrites cpuMs and peakMb, so the onset search's figures have to be printed before
        // this call.
        const auto evidence = startEvidence(samples, rate, cpuMs, peakMb);
        std::printf("5-minute song at %d Hz: %zu candidate starts, CPU %.0f ms, peak memory rise %.1f MB\n", rate,
                    evidence.candidates.size(), cpuMs, peakMb);
    }
    return 0;
}

}  // namespace

// Returns 0 after a full run and 1 when anything below throws, such as a failed search or an
// unreadable number. The allocator setting comes first because it affects only memory requested
// after it.
int main(int argc, char** argv) {
    // A fixed threshold keeps large buffers in their own mappings, returned when freed, so each
    // song's peak memory shows again instead of reusing what the previous song left resident.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    try {
        return runBench(parse(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "timing_bench: %s\n", e.what());
        return 1;
    }
}
