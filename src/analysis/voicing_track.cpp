/*
 * Measures pitch along a song and answers questions about stretches of it. voicingTrack feeds the
 * samples to aubio hop by hop and stores a confidence and a semitone for each frame; the query
 * methods turn a time range into frame indices through framesOf and then average, search or take a
 * median. The two lists grow together, which lets an index checked against one be used on the
 * other. An empty track is a valid answer and makes the queries return 0.
 */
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

struct FrameRange {
    std::size_t first = 0;
    std::size_t end = 0;
};

// Half-open range of the frames whose middles lie in [fromS, toS]. With firstS 0 and frameS 0.01,
// asking for 0.015 to 0.035 gives first 2 and end 4, that is frames 2 and 3.
FrameRange framesOf(const VoicingTrack& track, double fromS, double toS) {
    if (track.confidence.empty() || track.frameS <= 0.0 || toS < fromS) return {};
    const double first = std::ceil((fromS - track.firstS) / track.frameS);
    const double last = std::floor((toS - track.firstS) / track.frameS);
    const auto size = static_cast<double>(track.confidence.size());
    // Ranges wholly outside the track leave here, before the casts: converting a negative double
    // to size_t is undefined.
    if (last < 0.0 || first >= size || last < first) return {};
    return {static_cast<std::size_t>(std::max(0.0, first)), static_cast<std::size_t>(std::min(size, last + 1.0))};
}

// The power of two nearest 11.6 ms: 256 samples at 22050 Hz, 512 at 44100 Hz.
std::size_t hopFor(int sampleRate) {
    const double wanted = 0.0116 * sampleRate;
    std::size_t hop = 1;
    while (double(hop) * 2 <= wanted) hop *= 2;
    // The loop stops at the last power of two not above the wanted length; this picks the closer
    // of it and the next. At 48000 Hz 556.8 is wanted, and 512 is nearer than 1024.
    return (wanted - double(hop) < double(hop) * 2 - wanted) ? hop : hop * 2;
}

}  // namespace

float VoicingTrack::meanConfidence(double fromS, double toS) const {
    const FrameRange r = framesOf(*this, fromS, toS);
    if (r.first >= r.end) return 0.0f;
    double sum = 0.0;
    for (std::size_t i = r.first; i < r.end; ++i) sum += confidence[i];
    return static_cast<float>(sum / static_cast<double>(r.end - r.first));
}

// Only the start of each span is bound by toS; the span itself may reach past it. At 22050 Hz a
// spanS of 0.035 takes in about four frames, so a single sure frame among unsure ones scores only
// about 0.25.
float VoicingTrack::heldConfidence(double fromS, double toS, double spanS) const {
    const FrameRange r = framesOf(*this, fromS, toS);
    float best = 0.0f;
    for (std::size_t i = r.first; i < r.end; ++i) {
        const double at = firstS + frameS * static_cast<double>(i);
        best = std::max(best, meanConfidence(at, at + spanS));
    }
    return best;
}

float VoicingTrack::medianSemitone(double fromS, double toS) const {
    const FrameRange r = framesOf(*this, fromS, toS);
    std::vector<float> pitched;
    for (std::size_t i = r.first; i < r.end; ++i) {
        if (semitones[i] > 0.0f) pitched.push_back(semitones[i]);
    }
    if (pitched.empty()) return 0.0f;
    // With an even count this is the upper of the two middle values: 60 and 62 give 62.
    // nth_element reorders what it is given, hence the copy in pitched.
    const auto middle = pitched.begin() + static_cast<std::ptrdiff_t>(pitched.size() / 2);
    std::nth_element(pitched.begin(), middle, pitched.end());
    return *middle;
}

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
    aubio_pitch_set_unit(pitch.get(), "Hz");
    // At 22050 Hz the hop is 256 and the buffer 1024, so frames are 11.6 ms apart and the first
    // middle lies at -11.6 ms; the second is at 0.
    track.frameS = double(hop) / sampleRate;
    // A frame's analysis covers the last buffer's samples fed; its middle lies half a buffer back.
    track.firstS = (double(hop) - double(buffer) / 2.0) / sampleRate;
    const std::size_t frames = (voiceBand.size() + hop - 1) / hop;
    track.confidence.reserve(frames);
    track.semitones.reserve(frames);
    // The detector keeps earlier samples between calls, so the hops must be fed in order and
    // without gaps.
    for (std::size_t at = 0; at < voiceBand.size(); at += hop) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return {};
        const std::size_t n = std::min(hop, voiceBand.size() - at);
        std::copy_n(voiceBand.begin() + static_cast<std::ptrdiff_t>(at), n, input->data);
        // The last hop may be short, and input still holds the samples of the hop before it.
        std::fill(input->data + n, input->data + hop, 0.0f);
        aubio_pitch_do(pitch.get(), input.get(), found.get());
        // yinfast is sure of a pitch in silence (nothing differs from itself shifted): a frame
        // without sound holds none.
        double energy = 0.0;
        for (std::size_t i = 0; i < n; ++i) energy += double(input->data[i]) * input->data[i];
        const bool silent = energy / double(hop) < kSilentPower;
        const float confidence = silent ? 0.0f : std::clamp(aubio_pitch_get_confidence(pitch.get()), 0.0f, 1.0f);
        const float hz = found->data[0];
        track.confidence.push_back(confidence);
        // 440 Hz gives 69 and 220 Hz gives 57. The lower limit on hz also keeps log2 away from 0.
        track.semitones.push_back(
            confidence >= 0.5f && hz > 20.0f ? static_cast<float>(69.0 + 12.0 * std::log2(double(hz) / 440.0)) : 0.0f);
    }
    return track;
}

}  // namespace syllabeat::analysis
