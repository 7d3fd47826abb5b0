#include "analysis/snap.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>

namespace syllabeat::analysis {

double snapTime(std::span<const double> onsetsS, double timeS, double lowerS, double upperS, double windowS) {
    // The nearest allowed onset is the first one at or after timeS above lowerS, or the last
    // one before timeS below upperS.
    std::optional<double> after;
    const auto firstAfter = lowerS >= timeS ? std::upper_bound(onsetsS.begin(), onsetsS.end(), lowerS)
                                            : std::lower_bound(onsetsS.begin(), onsetsS.end(), timeS);
    if (firstAfter != onsetsS.end() && *firstAfter <= timeS + windowS && *firstAfter < upperS) after = *firstAfter;

    std::optional<double> before;
    const auto beforeEnd = std::lower_bound(onsetsS.begin(), onsetsS.end(), std::min(timeS, upperS));
    if (beforeEnd != onsetsS.begin()) {
        const double candidate = *std::prev(beforeEnd);
        if (candidate >= timeS - windowS && candidate > lowerS) before = candidate;
    }

    if (before && after) return (timeS - *before <= *after - timeS) ? *before : *after;
    if (before) return *before;
    if (after) return *after;
    return timeS;
}

std::vector<double> snapTimes(std::span<const double> onsetsS, std::span<const double> timesS, double windowS) {
    std::vector<double> snapped(timesS.begin(), timesS.end());
    for (std::size_t i = 0; i < snapped.size(); ++i) {
        const double lower = i > 0 ? snapped[i - 1] : -std::numeric_limits<double>::infinity();
        const double upper = i + 1 < timesS.size() ? timesS[i + 1] : std::numeric_limits<double>::infinity();
        snapped[i] = snapTime(onsetsS, timesS[i], lower, upper, windowS);
    }
    return snapped;
}

}  // namespace syllabeat::analysis
