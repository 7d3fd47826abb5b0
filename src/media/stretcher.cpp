#include "media/stretcher.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "media/engine_format.h"

namespace syllabeat::media {

namespace {

// Fixed processing windows instead of SoundTouch's automatic ones. Each output sequence
// copies its input at 1x and then jumps, so what is heard strays from a straight line by
// about half a sequence times |rate - 1|. Below 1.0, 30 ms sequences keep that within a
// few milliseconds and sound clean; above, the sequence shortens as the speed grows (to
// 15 ms at 2.2), trading some smoothness for timing at speeds used to skim a song.
struct Windows {
    int sequenceMs;
    int seekWindowMs;
    int overlapMs;
};

Windows windowsFor(double rate) {
    if (rate <= 1.0) return {30, 12, 8};
    const int sequence = std::clamp(static_cast<int>(std::lround(12.0 / (rate - 1.0))), 15, 30);
    return {sequence, std::max(8, static_cast<int>(std::lround(sequence * 0.4))),
            std::min(8, std::max(5, sequence / 3))};
}

// Where, with these windows, a click in the source comes out: source time of output frame
// n is n * rate / 44100 + shift. Medians over ~90 clicks per speed through SoundTouch 2.3.2
// (bench/media/media_measure clock measures the result end to end).
constexpr std::array<std::pair<double, double>, 22> kShiftMs = {{
    {0.1, 8.17},  {0.2, 11.20}, {0.3, 9.10},  {0.4, 9.42},  {0.5, 8.04},  {0.6, 7.05},  {0.7, 5.71},  {0.8, 3.61},
    {0.9, 1.80},  {1.0, 0.0},   {1.1, -1.71}, {1.2, -3.24}, {1.3, -4.62}, {1.4, -4.96}, {1.5, -4.39}, {1.6, -3.18},
    {1.7, -2.30}, {1.8, -2.15}, {1.9, -2.00}, {2.0, -2.40}, {2.1, -2.60}, {2.2, -2.74},
}};

// The shift measured for a speed, in seconds, interpolated between the measured speeds.
double shiftSeconds(double rate) {
    if (rate <= kShiftMs.front().first) return kShiftMs.front().second / 1000.0;
    if (rate >= kShiftMs.back().first) return kShiftMs.back().second / 1000.0;
    auto upper = std::upper_bound(kShiftMs.begin(), kShiftMs.end(), rate,
                                  [](double r, const auto& entry) { return r < entry.first; });
    const auto& [r1, s1] = *upper;
    const auto& [r0, s0] = *std::prev(upper);
    return (s0 + (s1 - s0) * (rate - r0) / (r1 - r0)) / 1000.0;
}

}  // namespace

Stretcher::Stretcher() : m_touch(std::make_unique<soundtouch::SoundTouch>()) {
    m_touch->setSampleRate(kSampleRate);
    m_touch->setChannels(kChannels);
}

Stretcher::~Stretcher() = default;

void Stretcher::reset(double rate, int semitones, int channels) {
    if (channels != m_channels) {
        m_channels = channels;
        m_touch->setChannels(static_cast<unsigned>(channels));
    }
    m_touch->clear();
    m_rate = rate;
    m_touch->setTempo(rate);
    m_touch->setPitchSemiTones(semitones);
    // A key change resamples by the pitch factor and stretches by the rest: the windows and
    // the shift are those of the stretch SoundTouch then does (rate / pitch), whose timing
    // the table holds; the resampling itself moves what is heard by well under 1 ms.
    const double stretch = rate / std::pow(2.0, semitones / 12.0);
    const Windows windows = windowsFor(stretch);
    m_touch->setSetting(SETTING_SEQUENCE_MS, windows.sequenceMs);
    m_touch->setSetting(SETTING_SEEKWINDOW_MS, windows.seekWindowMs);
    m_touch->setSetting(SETTING_OVERLAP_MS, windows.overlapMs);
    m_shift = shiftSeconds(stretch);
}

void Stretcher::put(const float* frames, int count) {
    if (count > 0) m_touch->putSamples(frames, static_cast<unsigned>(count));
}

void Stretcher::finish() { m_touch->flush(); }

int Stretcher::available() const { return static_cast<int>(m_touch->numSamples()); }

int Stretcher::receive(float* out, int maxFrames) {
    return static_cast<int>(m_touch->receiveSamples(out, static_cast<unsigned>(maxFrames)));
}

double Stretcher::sourceOfOutput(int64_t index) const {
    return static_cast<double>(index) * m_rate / kSampleRate + m_shift;
}

}  // namespace syllabeat::media
