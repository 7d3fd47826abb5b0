#include "analysis/snap.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>

namespace syllabeat::analysis {

namespace {

std::optional<double> nearestAllowed(std::span<const double> onsetsS, double timeS, double lowerS, double upperS,
                                     double windowS) {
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
    if (before) return before;
    return after;
}

std::vector<double> confirmedOf(const OnsetDetection& onsets) {
    std::vector<double> confirmed;
    for (std::size_t i = 0; i < onsets.timesS.size(); ++i) {
        if (i >= onsets.confirmed.size() || onsets.confirmed[i]) confirmed.push_back(onsets.timesS[i]);
    }
    return confirmed;
}

double preferConfirmed(std::span<const double> confirmedS, std::span<const double> allS, double timeS, double lowerS,
                       double upperS, double windowS) {
    if (const auto confirmed = nearestAllowed(confirmedS, timeS, lowerS, upperS, windowS)) return *confirmed;
    return nearestAllowed(allS, timeS, lowerS, upperS, windowS).value_or(timeS);
}

// Each time bounded by the previous one as already snapped and the next one as it was.
template <typename SnapOne>
std::vector<double> snapInOrder(std::span<const double> timesS, SnapOne snapOne) {
    std::vector<double> snapped(timesS.begin(), timesS.end());
    for (std::size_t i = 0; i < snapped.size(); ++i) {
        const double lower = i > 0 ? snapped[i - 1] : -std::numeric_limits<double>::infinity();
        const double upper = i + 1 < timesS.size() ? timesS[i + 1] : std::numeric_limits<double>::infinity();
        snapped[i] = snapOne(timesS[i], lower, upper);
    }
    return snapped;
}

}  // namespace

double snapTime(std::span<const double> onsetsS, double timeS, double lowerS, double upperS, double windowS) {
    return nearestAllowed(onsetsS, timeS, lowerS, upperS, windowS).value_or(timeS);
}

std::vector<double> snapTimes(std::span<const double> onsetsS, std::span<const double> timesS, double windowS) {
    return snapInOrder(
        timesS, [&](double t, double lower, double upper) { return snapTime(onsetsS, t, lower, upper, windowS); });
}

double snapTimeToDetection(const OnsetDetection& onsets, double timeS, double lowerS, double upperS, double windowS) {
    return preferConfirmed(confirmedOf(onsets), onsets.timesS, timeS, lowerS, upperS, windowS);
}

std::vector<double> snapTimesToDetection(const OnsetDetection& onsets, std::span<const double> timesS, double windowS) {
    const std::vector<double> confirmed = confirmedOf(onsets);
    return snapInOrder(timesS, [&](double t, double lower, double upper) {
        return preferConfirmed(confirmed, onsets.timesS, t, lower, upper, windowS);
    });
}

}  // namespace syllabeat::analysis
