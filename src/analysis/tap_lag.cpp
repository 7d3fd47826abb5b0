#include "analysis/tap_lag.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace syllabeat::analysis {
namespace {

double median(std::vector<double> values) {
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2.0;
}

struct Candidate {
    std::size_t click;
    double lagS;
};

}  // namespace

std::optional<TapLag> estimateTapLag(std::span<const double> clicksS, std::span<const double> pressesS,
                                     double maxLagS) {
    std::vector<double> clicks(clicksS.begin(), clicksS.end());
    std::sort(clicks.begin(), clicks.end());

    std::vector<Candidate> candidates;
    for (const double press : pressesS) {
        // The last click no later than kEarliestTapS after the press.
        const auto after = std::upper_bound(clicks.begin(), clicks.end(), press + kEarliestTapS);
        if (after == clicks.begin()) continue;
        const auto click = static_cast<std::size_t>(std::prev(after) - clicks.begin());
        const double lag = press - clicks[click];
        if (lag <= maxLagS) candidates.push_back(Candidate{click, lag});
    }
    if (candidates.empty()) return std::nullopt;

    // One lag per click, from its first press: a second one is a bounce or a repeat, and
    // must not count twice.
    std::vector<std::optional<double>> lagOfClick(clicks.size());
    for (const Candidate& c : candidates) {
        auto& kept = lagOfClick[c.click];
        if (!kept || c.lagS < *kept) kept = c.lagS;
    }
    std::vector<double> lags;
    for (const auto& lag : lagOfClick) {
        if (lag) lags.push_back(*lag);
    }

    TapLag result;
    result.medianS = median(lags);
    std::vector<double> deviations;
    for (const double lag : lags) deviations.push_back(std::fabs(lag - result.medianS));
    result.spreadS = median(deviations);
    result.pairs = static_cast<int>(lags.size());
    return result;
}

double datePressBack(double pressS, double lagS, double floorS) { return std::max(pressS - lagS, floorS); }

}  // namespace syllabeat::analysis
