#include "analysis/start_evidence.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "analysis/onsets.h"
#include "analysis/voice_band.h"

namespace syllabeat::analysis {
namespace {

constexpr double kSameOnsetS = 0.010;  // two searches' onsets this close are one sound
constexpr double kHissAboveHz = 3000.0;
// A pitch sets in where aubio's confidence reaches 0.6 from 0.3 less over the four frames
// before, or steps by a semitone from one frame to the next. The frame's analysis spans 46 ms;
// it is sure once the voice fills most of it, about 12 ms after the frame's middle passed the
// start (the figure that brought most starts within 15 ms of a candidate on the timing songs).
constexpr float kSurePitch = 0.6f;
constexpr float kPitchRise = 0.3f;
constexpr float kPitchStep = 1.0f;
constexpr double kPitchDatingS = 0.012;

std::vector<double> pitchOnsets(const VoicingTrack& v) {
    std::vector<double> times;
    const std::size_t n = v.confidence.size();
    for (std::size_t i = 4; i < n; ++i) {
        const float before =
            (v.confidence[i - 4] + v.confidence[i - 3] + v.confidence[i - 2] + v.confidence[i - 1]) / 4;
        const bool setsIn = v.confidence[i] >= kSurePitch && v.confidence[i] - before >= kPitchRise;
        const bool steps = v.semitones[i] > 0.0f && v.semitones[i - 1] > 0.0f &&
                           std::fabs(v.semitones[i] - v.semitones[i - 1]) >= kPitchStep;
        if (setsIn || steps) times.push_back(v.firstS + v.frameS * double(i) - kPitchDatingS);
    }
    return times;
}

struct FftDeleter {
    void operator()(aubio_fft_t* f) const { del_aubio_fft(f); }
};
struct VectorDeleter {
    void operator()(fvec_t* v) const { del_fvec(v); }
};
struct SpectrumDeleter {
    void operator()(cvec_t* c) const { del_cvec(c); }
};

constexpr double kFlatnessSpanS = 0.020;
constexpr double kFlatnessLowHz = 150.0;
constexpr double kFlatnessHighHz = 8000.0;

// Each candidate's spectral flatness over the kFlatnessSpanS after it: one windowed FFT each, a
// few tens of milliseconds for a five-minute song's candidates.
void measureFlatness(std::vector<StartCandidate>& candidates, std::span<const float> samples, int sampleRate) {
    std::size_t size = 2;
    while (double(size) < kFlatnessSpanS * sampleRate) size *= 2;
    const std::unique_ptr<aubio_fft_t, FftDeleter> fft(new_aubio_fft(static_cast<uint_t>(size)));
    const std::unique_ptr<fvec_t, VectorDeleter> frame(new_fvec(static_cast<uint_t>(size)));
    const std::unique_ptr<cvec_t, SpectrumDeleter> spectrum(new_cvec(static_cast<uint_t>(size)));
    if (!fft || !frame || !spectrum) return;
    const double binHz = double(sampleRate) / double(size);
    const auto low = static_cast<std::size_t>(std::ceil(kFlatnessLowHz / binHz));
    const auto high =
        std::min(size / 2, static_cast<std::size_t>(std::min(kFlatnessHighHz, 0.45 * sampleRate) / binHz));
    for (StartCandidate& c : candidates) {
        const auto first = static_cast<std::ptrdiff_t>(std::lround(c.timeS * sampleRate));
        for (std::size_t i = 0; i < size; ++i) {
            const std::ptrdiff_t at = first + static_cast<std::ptrdiff_t>(i);
            const float x =
                at >= 0 && at < static_cast<std::ptrdiff_t>(samples.size()) ? samples[std::size_t(at)] : 0.0f;
            const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(size));
            frame->data[i] = static_cast<smpl_t>(x * hann);
        }
        aubio_fft_do(fft.get(), frame.get(), spectrum.get());
        double logSum = 0.0;
        double sum = 0.0;
        for (std::size_t k = low; k <= high; ++k) {
            const double power = double(spectrum->norm[k]) * spectrum->norm[k] + 1e-20;
            logSum += std::log(power);
            sum += power;
        }
        const double bins = double(high - low + 1);
        c.flatness = static_cast<float>(std::exp(logSum / bins) / (sum / bins));
    }
}

bool hasNear(const std::vector<double>& sortedS, double timeS, double withinS) {
    const auto it = std::lower_bound(sortedS.begin(), sortedS.end(), timeS - withinS);
    return it != sortedS.end() && *it <= timeS + withinS;
}

// Both searches at a threshold low enough that they miss hardly any syllable start; the snap,
// not the threshold, tells the starts from the strays.
OnsetOptions sensitive(const char* method, bool whitening) {
    OnsetOptions options;
    options.method = method;
    options.threshold = 0.05;
    options.adaptiveWhitening = whitening;
    options.minGapMs = 15.0;
    options.voiceBandOnly = false;  // filtered once, for both searches
    options.confirmMethod.clear();
    return options;
}

float strengthNear(const OnsetDetection& found, double timeS) {
    const auto first = std::lower_bound(found.timesS.begin(), found.timesS.end(), timeS - kSameOnsetS);
    float best = -1.0f;
    for (auto it = first; it != found.timesS.end() && *it <= timeS + kSameOnsetS; ++it) {
        best = std::max(best, found.strengths[static_cast<std::size_t>(it - found.timesS.begin())]);
    }
    return best;
}

// The level a share of the song's frames lies at or under (0.95: its loud); -180 for no frames.
float levelAtShare(const LevelTrack& track, double share) {
    if (track.dB.empty()) return -180.0f;
    std::vector<float> levels(track.dB);
    const auto k = static_cast<std::ptrdiff_t>(share * double(levels.size() - 1));
    std::nth_element(levels.begin(), levels.begin() + k, levels.end());
    return levels[static_cast<std::size_t>(k)];
}

// Of the frames within 30 dB of the song's loud, the share yinfast is sure holds one pitch.
float pitchedShare(const VoicingTrack& voicing, const LevelTrack& level, float loudDb) {
    std::size_t sounding = 0;
    std::size_t pitched = 0;
    for (std::size_t i = 0; i < voicing.confidence.size(); ++i) {
        const double at = voicing.firstS + voicing.frameS * double(i);
        if (level.meanDb(at - voicing.frameS / 2, at + voicing.frameS / 2) < loudDb - 30.0f) continue;
        ++sounding;
        pitched += voicing.confidence[i] >= 0.8f;
    }
    return sounding ? float(double(pitched) / double(sounding)) : 0.0f;
}

StartEvidence failedWith(std::string error) {
    StartEvidence evidence;
    evidence.error = std::move(error);
    return evidence;
}

StartEvidence cancelledEvidence() {
    StartEvidence evidence;
    evidence.cancelled = true;
    return evidence;
}

}  // namespace

StartEvidence findStartEvidence(std::span<const float> samples, int sampleRate, const std::atomic<bool>* cancel) {
    std::vector<float> voice(samples.begin(), samples.end());
    if (!keepVoiceBand(voice, sampleRate, VoiceBand{}, cancel)) return cancelledEvidence();
    const OnsetDetection hfc = detectOnsets(voice, sampleRate, sensitive("hfc", true), cancel);
    if (!hfc.error.empty()) return failedWith(hfc.error);
    if (hfc.cancelled) return cancelledEvidence();
    const OnsetDetection flux = detectOnsets(voice, sampleRate, sensitive("specflux", false), cancel);
    if (!flux.error.empty()) return failedWith(flux.error);
    if (flux.cancelled) return cancelledEvidence();

    StartEvidence evidence;
    evidence.voice = levelTrack(voice, sampleRate);
    evidence.loudDb = levelAtShare(evidence.voice, 0.95);
    evidence.quietDb = levelAtShare(evidence.voice, 0.10);
    evidence.voicing = voicingTrack(voice, sampleRate, cancel);
    if (cancel && cancel->load(std::memory_order_relaxed)) return cancelledEvidence();
    evidence.pitchedShare = pitchedShare(evidence.voicing, evidence.voice, evidence.loudDb);
    voice.assign(samples.begin(), samples.end());
    if (!keepAbove(voice, sampleRate, kHissAboveHz, cancel)) return cancelledEvidence();
    evidence.hiss = levelTrack(voice, sampleRate);

    const std::vector<double> pitched = pitchOnsets(evidence.voicing);
    std::vector<double> times(hfc.timesS);
    times.insert(times.end(), flux.timesS.begin(), flux.timesS.end());
    times.insert(times.end(), pitched.begin(), pitched.end());
    std::sort(times.begin(), times.end());
    for (const double t : times) {
        // Onsets of the searches within a millisecond are one candidate.
        if (!evidence.candidates.empty() && t - evidence.candidates.back().timeS < 0.001) continue;
        evidence.candidates.push_back(
            {t, strengthNear(hfc, t), strengthNear(flux, t), hasNear(pitched, t, kSameOnsetS)});
    }
    measureFlatness(evidence.candidates, samples, sampleRate);
    return evidence;
}

}  // namespace syllabeat::analysis
