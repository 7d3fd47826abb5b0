#pragma once
// Moving a tapped time onto the onset it most likely meant: the nearest one close enough,
// never past the neighbouring syllables' times.

#include <limits>
#include <span>
#include <vector>

#include "analysis/onsets.h"

namespace syllabeat::analysis {

inline constexpr double kSnapWindowS = 0.120;

// The onset nearest to timeS within +-windowS that lies strictly between lowerS and upperS
// (so two syllables never share an onset); timeS itself when there is none. Of two onsets at
// the same distance the earlier wins. onsetsS is sorted.
double snapTime(std::span<const double> onsetsS, double timeS, double lowerS = -std::numeric_limits<double>::infinity(),
                double upperS = std::numeric_limits<double>::infinity(), double windowS = kSnapWindowS);

// Snaps a song's times, first to last: each bounded by the previous time as already snapped
// and by the next time as it was, so times in order stay in order.
std::vector<double> snapTimes(std::span<const double> onsetsS, std::span<const double> timesS,
                              double windowS = kSnapWindowS);

// As snapTime and snapTimes, preferring confirmed onsets (those both searches found): the nearest
// allowed confirmed onset within the window wins; only when there is none, the nearest allowed
// onset of all. Most syllable starts are confirmed, most stray onsets are not.
double snapTimeToDetection(const OnsetDetection& onsets, double timeS,
                           double lowerS = -std::numeric_limits<double>::infinity(),
                           double upperS = std::numeric_limits<double>::infinity(), double windowS = kSnapWindowS);
std::vector<double> snapTimesToDetection(const OnsetDetection& onsets, std::span<const double> timesS,
                                         double windowS = kSnapWindowS);

}  // namespace syllabeat::analysis
