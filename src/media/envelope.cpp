#include "media/envelope.h"

#include <algorithm>
#include <cmath>

namespace syllabeat::media {

std::pair<float, float> Envelope::range(double fromSeconds, double toSeconds) const {
    const auto count = static_cast<double>(high.size());
    const double first = std::clamp(std::floor(fromSeconds / bucketSeconds), 0.0, count);
    const double last = std::clamp(std::ceil(toSeconds / bucketSeconds), 0.0, count);
    auto begin = static_cast<size_t>(first);
    auto end = static_cast<size_t>(last);
    if (end <= begin) {
        if (begin >= high.size() || toSeconds < 0.0) return {0.0f, 0.0f};
        end = begin + 1;
    }
    return {*std::min_element(low.begin() + static_cast<std::ptrdiff_t>(begin),
                              low.begin() + static_cast<std::ptrdiff_t>(end)),
            *std::max_element(high.begin() + static_cast<std::ptrdiff_t>(begin),
                              high.begin() + static_cast<std::ptrdiff_t>(end))};
}

Envelope computeEnvelope(const MonoAudio& audio, double bucketSeconds) {
    Envelope envelope;
    envelope.bucketSeconds = bucketSeconds;
    if (audio.rate <= 0 || audio.samples.empty()) return envelope;
    const double perBucket = bucketSeconds * audio.rate;
    const auto buckets = static_cast<size_t>(std::ceil(static_cast<double>(audio.samples.size()) / perBucket));
    envelope.low.resize(buckets);
    envelope.high.resize(buckets);
    const float* samples = audio.samples.data();
    for (size_t b = 0; b < buckets; ++b) {
        const auto begin = static_cast<size_t>(std::llround(static_cast<double>(b) * perBucket));
        const auto end = std::min(audio.samples.size(), static_cast<size_t>(std::llround((b + 1.0) * perBucket)));
        // Silence around zero still draws as a line: the bucket spans zero.
        float low = 0.0f;
        float high = 0.0f;
        for (size_t i = begin; i < end; ++i) {
            low = std::min(low, samples[i]);
            high = std::max(high, samples[i]);
        }
        envelope.low[b] = low;
        envelope.high[b] = high;
    }
    return envelope;
}

}  // namespace syllabeat::media
