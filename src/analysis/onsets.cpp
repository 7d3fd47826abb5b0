#include "analysis/onsets.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cstddef>
#include <memory>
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
    const std::unique_ptr<aubio_onset_t, OnsetDeleter> detector(
        new_aubio_onset(options.method.c_str(), static_cast<uint_t>(bufferSize), static_cast<uint_t>(hopSize),
                        static_cast<uint_t>(sampleRate)));
    if (!detector) return failed("The onset search does not know the method \"" + options.method + "\".");
    if (options.threshold) aubio_onset_set_threshold(detector.get(), static_cast<smpl_t>(*options.threshold));
    if (options.adaptiveWhitening) aubio_onset_set_awhitening(detector.get(), *options.adaptiveWhitening ? 1 : 0);
    if (options.compression) aubio_onset_set_compression(detector.get(), static_cast<smpl_t>(*options.compression));
    aubio_onset_set_minioi_ms(detector.get(), static_cast<smpl_t>(options.minGapMs));

    std::vector<float> filtered;
    if (options.voiceBandOnly) {
        filtered.assign(samples.begin(), samples.end());
        if (!keepVoiceBand(filtered, sampleRate, options.voiceBand, cancel)) return wasCancelled();
        samples = filtered;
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
        if (result.timesS.empty() || timeS > result.timesS.back()) result.timesS.push_back(timeS);
    }
    return result;
}

}  // namespace syllabeat::analysis
