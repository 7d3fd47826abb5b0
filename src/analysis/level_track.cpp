#include "analysis/level_track.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace syllabeat::analysis {
namespace {

constexpr float kSilenceDb = -180.0f;

struct FrameRange {
    std::size_t first = 0;
    std::size_t end = 0;  // one past the last
};

FrameRange framesOf(const LevelTrack& track, double fromS, double toS) {
    if (track.dB.empty() || track.frameS <= 0.0 || toS < fromS) return {};
    const double first = std::floor(fromS / track.frameS);
    const double last = std::floor(toS / track.frameS);
    const auto size = static_cast<double>(track.dB.size());
    if (last < 0.0 || first >= size) return {};
    return {static_cast<std::size_t>(std::max(0.0, first)), static_cast<std::size_t>(std::min(size, last + 1.0))};
}

}  // namespace

float LevelTrack::meanDb(double fromS, double toS) const {
    const FrameRange r = framesOf(*this, fromS, toS);
    if (r.first >= r.end) return kSilenceDb;
    double sum = 0.0;
    for (std::size_t i = r.first; i < r.end; ++i) sum += dB[i];
    return static_cast<float>(sum / static_cast<double>(r.end - r.first));
}

float LevelTrack::maxDb(double fromS, double toS) const {
    const FrameRange r = framesOf(*this, fromS, toS);
    if (r.first >= r.end) return kSilenceDb;
    return *std::max_element(dB.begin() + static_cast<std::ptrdiff_t>(r.first),
                             dB.begin() + static_cast<std::ptrdiff_t>(r.end));
}

float LevelTrack::minDb(double fromS, double toS) const {
    const FrameRange r = framesOf(*this, fromS, toS);
    if (r.first >= r.end) return kSilenceDb;
    return *std::min_element(dB.begin() + static_cast<std::ptrdiff_t>(r.first),
                             dB.begin() + static_cast<std::ptrdiff_t>(r.end));
}

LevelTrack levelTrack(std::span<const float> samples, int sampleRate) {
    LevelTrack track;
    if (sampleRate <= 0) return track;
    const auto frame = static_cast<std::size_t>(std::max(1L, std::lround(sampleRate / 400.0)));
    track.frameS = static_cast<double>(frame) / sampleRate;
    track.dB.reserve(samples.size() / frame + 1);
    for (std::size_t at = 0; at < samples.size(); at += frame) {
        const std::size_t n = std::min(frame, samples.size() - at);
        double energy = 0.0;
        for (std::size_t i = 0; i < n; ++i) energy += double(samples[at + i]) * samples[at + i];
        const double rms = std::sqrt(energy / static_cast<double>(n));
        track.dB.push_back(rms > 1e-9 ? static_cast<float>(20.0 * std::log10(rms)) : kSilenceDb);
    }
    return track;
}

}  // namespace syllabeat::analysis
