#include "analysis/voice_band.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>

namespace syllabeat::analysis {
namespace {

constexpr std::size_t kBlock = 8192;  // samples between two looks at cancel

struct FilterDeleter {
    void operator()(aubio_filter_t* f) const { del_aubio_filter(f); }
};
using Filter = std::unique_ptr<aubio_filter_t, FilterDeleter>;

// Second-order Butterworth sections (Q = 1/sqrt 2), in the form aubio's biquad takes:
// normalised by a0, feedback subtracted.
Filter butterworth(double cutoffHz, int sampleRate, bool highPass) {
    const double w0 = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
    const double cosW = std::cos(w0);
    const double alpha = std::sin(w0) / std::numbers::sqrt2;  // sin(w0) / (2 Q)
    const double a0 = 1.0 + alpha;
    const double b0 = (highPass ? (1.0 + cosW) : (1.0 - cosW)) / 2.0;
    const double b1 = highPass ? -(1.0 + cosW) : (1.0 - cosW);
    return Filter(new_aubio_filter_biquad(b0 / a0, b1 / a0, b0 / a0, -2.0 * cosW / a0, (1.0 - alpha) / a0));
}

// lowPass may be null.
bool runForward(std::vector<float>& samples, aubio_filter_t* highPass, aubio_filter_t* lowPass,
                const std::atomic<bool>* cancel) {
    aubio_filter_do_reset(highPass);
    if (lowPass) aubio_filter_do_reset(lowPass);
    for (std::size_t at = 0; at < samples.size(); at += kBlock) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return false;
        fvec_t view{static_cast<uint_t>(std::min(kBlock, samples.size() - at)), samples.data() + at};
        aubio_filter_do(highPass, &view);
        if (lowPass) aubio_filter_do(lowPass, &view);
    }
    return true;
}

// Forward, then backward, so that the filters' delays cancel.
bool runBothWays(std::vector<float>& samples, aubio_filter_t* highPass, aubio_filter_t* lowPass,
                 const std::atomic<bool>* cancel) {
    if (!runForward(samples, highPass, lowPass, cancel)) return false;
    std::reverse(samples.begin(), samples.end());
    const bool done = runForward(samples, highPass, lowPass, cancel);
    std::reverse(samples.begin(), samples.end());
    return done;
}

}  // namespace

bool keepVoiceBand(std::vector<float>& samples, int sampleRate, const VoiceBand& band,
                   const std::atomic<bool>* cancel) {
    if (sampleRate <= 0 || samples.empty()) return true;
    const double highHz = std::min(band.highHz, 0.45 * sampleRate);
    const Filter highPass = butterworth(band.lowHz, sampleRate, true);
    const Filter lowPass = butterworth(highHz, sampleRate, false);
    return runBothWays(samples, highPass.get(), lowPass.get(), cancel);
}

bool keepAbove(std::vector<float>& samples, int sampleRate, double cutoffHz, const std::atomic<bool>* cancel) {
    if (sampleRate <= 0 || samples.empty()) return true;
    const Filter highPass = butterworth(std::min(cutoffHz, 0.45 * sampleRate), sampleRate, true);
    return runBothWays(samples, highPass.get(), nullptr, cancel);
}

}  // namespace syllabeat::analysis
