#pragma once
// The figures the harnesses print from their samples.
#include <vector>

namespace syllabeat::bench {

// The nearest-rank percentile (p from 0 to 1): the smallest sample with at least p of the
// samples at or below it; NaN without samples.
double percentile(std::vector<double> values, double p);

// The middle sample, or the mean of the two middle ones; 0 without samples.
double median(std::vector<double> values);

}  // namespace syllabeat::bench
