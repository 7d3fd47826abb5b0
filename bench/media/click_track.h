#pragma once
// A click track for measuring the clock: a WAV of short 2 kHz clicks at known source times,
// and a finder of those clicks in what was played.

#include <QString>
#include <cstdint>
#include <vector>

namespace syllabeat::bench {

constexpr double kClickInterval = 0.25;  // seconds of source between clicks
constexpr double kFirstClick = 0.5;
constexpr int kClickFrames = 441;  // 10 ms at 44.1 kHz

// One click, mono.
std::vector<float> clickShape();

// A 16-bit stereo 44.1 kHz WAV of clicks at kFirstClick + k * kClickInterval.
bool writeClickWav(const QString& path, double seconds);

// The frame nearest `expected` (within +-window) where a click starts in `mono`, or -1 when
// no click is there (dropped by the stretcher, or silence). With a key change the click comes
// out resampled by `pitch` (higher and shorter), at whatever phase the stretcher left it.
int64_t findClick(const std::vector<float>& mono, int stride, int64_t expected, int64_t window, double pitch = 1.0);

// The p-quantile (0..1) of the values; NaN when there are none.
double percentile(std::vector<double> values, double p);

}  // namespace syllabeat::bench
