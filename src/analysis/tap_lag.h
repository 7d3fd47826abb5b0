#pragma once
// How late a person presses a key after hearing a sound: measured on clicks once, then taken
// off every press of a timing pass.

#include <optional>
#include <span>

namespace syllabeat::analysis {

// A press more than this after the last click heard belongs to no click.
inline constexpr double kMaxTapLagS = 0.400;
// A press this much before a click belongs to it: on a steady beat people press with the
// beat, often a little ahead of it, rather than after hearing it.
inline constexpr double kEarliestTapS = 0.150;

struct TapLag {
    double medianS = 0.0;
    double spreadS = 0.0;  // the median absolute deviation of the lags
    int pairs = 0;         // clicks that had a press
};

// Pairs each press with the click it most likely answers: one at most kEarliestTapS after the
// press, else the last one before it, ignoring presses more than maxLagS after it. A lag may
// so be negative. A click pressed twice counts its first press only; a missed click counts
// none.
// Nothing when no press pairs. Click and press times on one clock, in any order.
std::optional<TapLag> estimateTapLag(std::span<const double> clicksS, std::span<const double> pressesS,
                                     double maxLagS = kMaxTapLagS);

// When the press's syllable started: lagS earlier, but never before floorS (the previous
// syllable's time, or where the pass started).
double datePressBack(double pressS, double lagS, double floorS);

}  // namespace syllabeat::analysis
