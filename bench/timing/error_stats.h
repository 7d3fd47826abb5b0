#pragma once
// Percentiles of timing errors, in milliseconds.

#include <vector>

namespace syllabeat::bench {

struct ErrorStats {
    double p50Ms = 0.0;
    double p90Ms = 0.0;
    double maxMs = 0.0;
    double withinShare = 0.0;  // of the times within kGoodMs of the truth
};

inline constexpr double kGoodMs = 15.0;

// Of the absolute differences between each time and its truth (nearest rank).
ErrorStats errorStats(const std::vector<double>& timesS, const std::vector<double>& truthS);

}  // namespace syllabeat::bench
