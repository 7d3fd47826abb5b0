#include "error_stats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace syllabeat::bench {

ErrorStats errorStats(const std::vector<double>& timesS, const std::vector<double>& truthS) {
    std::vector<double> errorsMs;
    for (std::size_t i = 0; i < timesS.size() && i < truthS.size(); ++i) {
        errorsMs.push_back(std::fabs(timesS[i] - truthS[i]) * 1e3);
    }
    ErrorStats stats;
    if (errorsMs.empty()) return stats;
    std::sort(errorsMs.begin(), errorsMs.end());
    const auto rank = [&](double q) {
        const auto at = static_cast<std::size_t>(std::ceil(q * double(errorsMs.size())));
        return errorsMs[std::max<std::size_t>(at, 1) - 1];
    };
    stats.p50Ms = rank(0.5);
    stats.p90Ms = rank(0.9);
    stats.maxMs = errorsMs.back();
    stats.withinShare = double(std::count_if(errorsMs.begin(), errorsMs.end(), [](double e) { return e <= kGoodMs; })) /
                        double(errorsMs.size());
    return stats;
}

}  // namespace syllabeat::bench
