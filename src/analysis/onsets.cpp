#include "analysis/onsets.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace syllabeat::analysis {
namespace {

struct OnsetDeleter {
    void operator()(aubio_onset_t* o) const { del_aubio_onset(o); }
};
struct VectorDeleter {
    void operator()(fvec_t* v) const { del_fvec(v); }
};

bool isCancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

OnsetDetection failed(std::string message) {
    OnsetDetection result;
    result.error = std::move(message);
    return result;
}

OnsetDetection wasCancelled() {
    OnsetDetection result;
    result.cancelled = true;
    return result;
}

}  // namespace

int hopSizeFor(const OnsetOptions& options, int sampleRate) {
    if (options.hopSize != 0) return options.hopSize;
    // A hop of about 5.8 ms: coarser hops date onsets later, finer ones split a syllable's
    // rise into several onsets.
    const double wanted = 0.0058 * sampleRate;
    int hop = 1;
    while (hop * 2 <= wanted) hop *= 2;
    return (wanted - hop < hop * 2 - wanted) ? hop : hop * 2;
}

int bufferSizeFor(const OnsetOptions& options, int sampleRate) {
    return options.bufferSize != 0 ? options.bufferSize : 2 * hopSizeFor(options, sampleRate);
}

namespace {

struct Search {
    std::string method;
    std::optional<double> threshold;
    std::optional<bool> adaptiveWhitening;
};

// One aubio search over samples already checked and filtered; its onsets go to timesS.
OnsetDetection search(std::span<const float> samples, int sampleRate, const Search& how, const OnsetOptions& options,
                      const std::atomic<bool>* cancel) {
    const int hopSize = hopSizeFor(options, sampleRate);
    const int bufferSize = bufferSizeFor(options, sampleRate);
    const std::unique_ptr<aubio_onset_t, OnsetDeleter> detector(
        new_aubio_onset(how.method.c_str(), static_cast<uint_t>(bufferSize), static_cast<uint_t>(hopSize),
                        static_cast<uint_t>(sampleRate)));
    if (!detector) return failed("The onset search does not know the method \"" + how.method + "\".");
    if (how.threshold) aubio_onset_set_threshold(detector.get(), static_cast<smpl_t>(*how.threshold));
    if (how.adaptiveWhitening) aubio_onset_set_awhitening(detector.get(), *how.adaptiveWhitening ? 1 : 0);
    if (options.compression) aubio_onset_set_compression(detector.get(), static_cast<smpl_t>(*options.compression));
    aubio_onset_set_minioi_ms(detector.get(), static_cast<smpl_t>(options.minGapMs));
    if (options.delayHops) {
        aubio_onset_set_delay(detector.get(), static_cast<uint_t>(std::lround(*options.delayHops * hopSize)));
    }

    const auto hop = static_cast<std::size_t>(hopSize);
    const std::unique_ptr<fvec_t, VectorDeleter> input(new_fvec(static_cast<uint_t>(hop)));
    const std::unique_ptr<fvec_t, VectorDeleter> found(new_fvec(1));
    OnsetDetection result;
    for (std::size_t at = 0; at < samples.size(); at += hop) {
        if (isCancelled(cancel)) return wasCancelled();
        const std::size_t n = std::min(hop, samples.size() - at);
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), n, input->data);
        std::fill(input->data + n, input->data + hop, 0.0f);
        aubio_onset_do(detector.get(), input.get(), found.get());
        if (found->data[0] == 0.0f) continue;
        // aubio dates the onset itself, its detection delay already taken off.
        const double timeS = aubio_onset_get_last_s(detector.get());
        if (result.timesS.empty() || timeS > result.timesS.back()) {
            result.timesS.push_back(timeS);
            result.strengths.push_back(aubio_onset_get_thresholded_descriptor(detector.get()));
        }
    }
    return result;
}

bool hasNear(const std::vector<double>& sortedS, double timeS, double withinS) {
    const auto it = std::lower_bound(sortedS.begin(), sortedS.end(), timeS - withinS);
    return it != sortedS.end() && *it <= timeS + withinS;
}

// The first search's onsets, confirmed where the second found one near, and the second's
// onsets that are near none of the first's, unconfirmed.
OnsetDetection merged(const OnsetDetection& first, const OnsetDetection& second, double withinS) {
    std::vector<std::pair<double, bool>> all;
    for (const double t : first.timesS) all.emplace_back(t, hasNear(second.timesS, t, withinS));
    for (const double t : second.timesS) {
        if (!hasNear(first.timesS, t, withinS)) all.emplace_back(t, false);
    }
    std::sort(all.begin(), all.end());
    OnsetDetection result;  // strengths of two searches do not compare, so none are kept
    for (const auto& [t, confirmed] : all) {
        result.timesS.push_back(t);
        result.confirmed.push_back(confirmed);
    }
    return result;
}

}  // namespace

OnsetDetection detectOnsets(std::span<const float> samples, int sampleRate, const OnsetOptions& options,
                            const std::atomic<bool>* cancel) {
    if (sampleRate < 8000 || sampleRate > 384000) {
        return failed("The song's sample rate (" + std::to_string(sampleRate) +
                      " Hz) is too low or too high to find where its syllables start.");
    }
    const int hopSize = hopSizeFor(options, sampleRate);
    const int bufferSize = bufferSizeFor(options, sampleRate);
    if (hopSize <= 0 || bufferSize < hopSize) {
        return failed("The onset search needs a hop of at least one sample and a buffer at least as long.");
    }

    std::vector<float> filtered;
    if (options.voiceBandOnly) {
        filtered.assign(samples.begin(), samples.end());
        if (!keepVoiceBand(filtered, sampleRate, options.voiceBand, cancel)) return wasCancelled();
        samples = filtered;
    }

    OnsetDetection first =
        search(samples, sampleRate, {options.method, options.threshold, options.adaptiveWhitening}, options, cancel);
    if (!first.ok() || options.confirmMethod.empty()) {
        first.confirmed.assign(first.timesS.size(), true);
        return first;
    }
    // The second search runs without whitening: it is there to see the syllable starts the
    // first one sees, not to find more of its own.
    const OnsetDetection second =
        search(samples, sampleRate, {options.confirmMethod, options.confirmThreshold, false}, options, cancel);
    if (!second.ok()) return second;
    return merged(first, second, options.confirmWithinMs / 1e3);
}

}  // namespace syllabeat::analysis
