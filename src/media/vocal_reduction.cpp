#include "media/vocal_reduction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "media/engine_format.h"

namespace syllabeat::media {

namespace {

// Channels that differ by less than this (about four steps of 16-bit audio) are the same:
// dither or rounding of a mono recording, not a side.
constexpr float kSideFloor = 1.0f / 8192.0f;
// Quieter frames say nothing of the channels (the silence before a song starts).
constexpr float kSilence = 1.0f / 8192.0f;
// Half a second of sound with both channels the same makes a song mono.
constexpr int64_t kIdenticalToJudge = kSampleRate / 2;
// Keeps the filters' decaying state out of denormal numbers in long silences; far below
// anything a 24-bit file holds.
constexpr double kAntiDenormal = 1e-20;
constexpr double kButterworthQ = std::numbers::sqrt2 / 2.0;

enum class Shape { LowPass, HighPass, AllPass };

// Robert Bristow-Johnson's audio EQ cookbook.
template <typename Biquad>
Biquad cookbook(Shape shape, double hz) {
    const double w0 = 2.0 * std::numbers::pi * hz / kSampleRate;
    const double cosW = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * kButterworthQ);
    const double a0 = 1.0 + alpha;
    Biquad q;
    switch (shape) {
    case Shape::LowPass:
        q.b0 = (1.0 - cosW) / 2.0;
        q.b1 = 1.0 - cosW;
        q.b2 = (1.0 - cosW) / 2.0;
        break;
    case Shape::HighPass:
        q.b0 = (1.0 + cosW) / 2.0;
        q.b1 = -(1.0 + cosW);
        q.b2 = (1.0 + cosW) / 2.0;
        break;
    case Shape::AllPass:
        q.b0 = 1.0 - alpha;
        q.b1 = -2.0 * cosW;
        q.b2 = 1.0 + alpha;
        break;
    }
    q.b0 /= a0;
    q.b1 /= a0;
    q.b2 /= a0;
    q.a1 = -2.0 * cosW / a0;
    q.a2 = (1.0 - alpha) / a0;
    return q;
}

// The side's gain that keeps an instrument panned hard aside as loud as it was, its mid part
// scaled by `keep`: keep^2 + lift^2 = 2.
double liftFor(double keep) { return std::sqrt(2.0 - keep * keep); }

}  // namespace

VocalReduction::VocalReduction() {
    for (Path* path : {&m_mid, &m_side}) {
        path->band = {cookbook<Biquad>(Shape::HighPass, kLowHz), cookbook<Biquad>(Shape::HighPass, kLowHz),
                      cookbook<Biquad>(Shape::LowPass, kHighHz), cookbook<Biquad>(Shape::LowPass, kHighHz)};
        path->pass = {cookbook<Biquad>(Shape::AllPass, kLowHz), cookbook<Biquad>(Shape::AllPass, kHighHz)};
    }
}

void VocalReduction::Path::reset() {
    for (Biquad& q : band) q.z1 = q.z2 = 0.0;
    for (Biquad& q : pass) q.z1 = q.z2 = 0.0;
}

void VocalReduction::Path::step(double x, double& passed, double& banded) {
    banded = band[3].step(band[2].step(band[1].step(band[0].step(x))));
    passed = pass[1].step(pass[0].step(x));
}

void VocalReduction::Ramp::set(double to) {
    if (to == target) return;
    target = to;
    increment = (target - value) / kRampFrames;
    left = kRampFrames;
}

void VocalReduction::Ramp::snap() {
    value = target;
    left = 0;
}

void VocalReduction::setKeep(int percent) {
    m_keepPercent = std::clamp(percent, 0, kFullVoice);
    aim();
}

void VocalReduction::aim() {
    const double keep = m_keepPercent / 100.0;
    m_keep.set(keep);
    m_lift.set(liftFor(keep));
    m_wet.set(m_differ && m_keepPercent < kFullVoice ? 1.0 : 0.0);
}

void VocalReduction::snap() {
    m_keep.snap();
    m_lift.snap();
    m_wet.snap();
}

void VocalReduction::newSong() {
    m_differ = false;
    m_identicalFrames = 0;
    aim();
    snap();
    resetFilters();
}

void VocalReduction::resetFilters() {
    m_mid.reset();
    m_side.reset();
    m_filtersStale = false;
}

VocalReduction::Channels VocalReduction::channels() const {
    if (m_differ) return Channels::Differ;
    return m_identicalFrames >= kIdenticalToJudge ? Channels::Identical : Channels::Unknown;
}

void VocalReduction::look(const float* interleaved, int frames) {
    if (m_differ) return;
    for (int i = 0; i < frames; ++i) {
        const float left = interleaved[2 * i];
        const float right = interleaved[2 * i + 1];
        if (std::fabs(left - right) > kSideFloor) {
            m_differ = true;
            aim();
            return;
        }
        if (std::max(std::fabs(left), std::fabs(right)) > kSilence) ++m_identicalFrames;
    }
}

void VocalReduction::warm(const float* interleaved, int frames) {
    look(interleaved, frames);
    if (m_filtersStale) resetFilters();
    double passed = 0.0;
    double banded = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double left = interleaved[2 * i];
        const double right = interleaved[2 * i + 1];
        m_mid.step((left + right) * 0.5 + kAntiDenormal, passed, banded);
        m_side.step((left - right) * 0.5 + kAntiDenormal, passed, banded);
    }
}

void VocalReduction::process(float* interleaved, int frames) {
    look(interleaved, frames);
    if (!filtering()) {
        // The song exactly as it is; what the filters hold no longer follows it.
        m_filtersStale = true;
        return;
    }
    if (m_filtersStale) resetFilters();
    double midPassed = 0.0, midBand = 0.0, sidePassed = 0.0, sideBand = 0.0;
    for (int i = 0; i < frames; ++i) {
        float& leftOut = interleaved[2 * i];
        float& rightOut = interleaved[2 * i + 1];
        const double left = leftOut;
        const double right = rightOut;
        m_mid.step((left + right) * 0.5 + kAntiDenormal, midPassed, midBand);
        m_side.step((left - right) * 0.5 + kAntiDenormal, sidePassed, sideBand);
        const double keep = m_keep.next();
        const double lift = m_lift.next();
        const double wet = m_wet.next();
        const double mid = midPassed - (1.0 - keep) * midBand;
        const double side = sidePassed + (lift - 1.0) * sideBand;
        leftOut = static_cast<float>(left + wet * (mid + side - left));
        rightOut = static_cast<float>(right + wet * (mid - side - right));
    }
}

}  // namespace syllabeat::media
