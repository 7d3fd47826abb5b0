#include "analysis/voicing_track.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace syllabeat::analysis {
namespace {

struct PitchDeleter {
    void operator()(aubio_pitch_t* p) const { del_aubio_pitch(p); }
};
struct VectorDeleter {
    void operator()(fvec_t* v) const { del_fvec(v); }
};

constexpr double kSilentPower = 1e-7;  // -70 dB below full scale

// The power of two nearest 11.6 ms: 256 samples at 22050 Hz, 512 at 44100 Hz.
std::size_t hopFor(int sampleRate) {
    const double wanted = 0.0116 * sampleRate;
    std::size_t hop = 1;
    while (double(hop) * 2 <= wanted) hop *= 2;
    return (wanted - double(hop) < double(hop) * 2 - wanted) ? hop : hop * 2;
}

}  // namespace

VoicingTrack voicingTrack(std::span<const float> voiceBand, int sampleRate, const std::atomic<bool>* cancel) {
    const std::size_t hop = hopFor(sampleRate);
    const std::size_t buffer = 4 * hop;  // two periods of an 86 Hz voice
    const std::unique_ptr<aubio_pitch_t, PitchDeleter> pitch(new_aubio_pitch(
        "yinfast", static_cast<uint_t>(buffer), static_cast<uint_t>(hop), static_cast<uint_t>(sampleRate)));
    const std::unique_ptr<fvec_t, VectorDeleter> input(new_fvec(static_cast<uint_t>(hop)));
    const std::unique_ptr<fvec_t, VectorDeleter> found(new_fvec(1));
    VoicingTrack track;
    if (!pitch) return track;
    aubio_pitch_set_silence(pitch.get(), -70.0f);  // a quiet voice under a backing still has a pitch
    track.frameS = double(hop) / sampleRate;
    // A frame's analysis covers the last buffer's samples fed; its middle lies half a buffer back.
    track.firstS = (double(hop) - double(buffer) / 2.0) / sampleRate;
    const std::size_t frames = (voiceBand.size() + hop - 1) / hop;
    track.confidence.reserve(frames);
    for (std::size_t at = 0; at < voiceBand.size(); at += hop) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return {};
        const std::size_t n = std::min(hop, voiceBand.size() - at);
        std::copy_n(voiceBand.begin() + static_cast<std::ptrdiff_t>(at), n, input->data);
        std::fill(input->data + n, input->data + hop, 0.0f);
        aubio_pitch_do(pitch.get(), input.get(), found.get());
        // yinfast is sure of a pitch in silence (nothing differs from itself shifted): a frame
        // without sound holds none.
        double energy = 0.0;
        for (std::size_t i = 0; i < n; ++i) energy += double(input->data[i]) * input->data[i];
        const bool silent = energy / double(hop) < kSilentPower;
        const float confidence = silent ? 0.0f : std::clamp(aubio_pitch_get_confidence(pitch.get()), 0.0f, 1.0f);
        track.confidence.push_back(confidence);
    }
    return track;
}

}  // namespace syllabeat::analysis
