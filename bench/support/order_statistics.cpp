/*
 * Both functions sort their own by-value copy, so the caller's samples keep their order.
 */
#include "order_statistics.h"

#include <algorithm>
#include <cmath>

namespace syllabeat::bench {

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    // The rank counts from 1: p = 0.5 of 5 samples gives ceil(2.5) = 3, the third smallest; p = 0
    // is raised to 1.
    const auto rank = static_cast<std::size_t>(std::max(1.0, std::ceil(p * static_cast<double>(values.size()))));
    return values[std::min(rank, values.size()) - 1];
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

}  // namespace syllabeat::bench
