#pragma once
// The outline of a song's sound: the lowest and highest sample in each short stretch, which
// is what a waveform draws at any zoom coarser than the stretch.

#include <utility>
#include <vector>

#include "media/mono_decode.h"

namespace syllabeat::media {

inline constexpr double kEnvelopeBucketSeconds = 0.005;

struct Envelope {
    double bucketSeconds = kEnvelopeBucketSeconds;
    std::vector<float> low;   // per bucket, the lowest sample (-1..0)
    std::vector<float> high;  // per bucket, the highest sample (0..1)

    double seconds() const { return bucketSeconds * static_cast<double>(high.size()); }
    // The lowest and highest sample of the buckets that overlap [from, to); {0, 0} outside
    // the song. A span inside one bucket gives that bucket.
    std::pair<float, float> range(double fromSeconds, double toSeconds) const;
};

Envelope computeEnvelope(const MonoAudio& audio, double bucketSeconds = kEnvelopeBucketSeconds);

}  // namespace syllabeat::media
