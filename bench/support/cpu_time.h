#pragma once
// CPU time, for the benchmarks that measure what the program costs while it runs.

namespace syllabeat::bench {

// User and system CPU seconds of the whole process so far.
double processCpuSeconds();
// CPU seconds of the calling thread so far (the UI thread's, called from it).
double threadCpuSeconds();

}  // namespace syllabeat::bench
