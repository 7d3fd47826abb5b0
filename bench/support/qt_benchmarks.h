#pragma once
// The main of the benchmarks that need widgets: one QApplication, on the offscreen platform
// unless the caller chose another (QT_QPA_PLATFORM), with the fonts' substitutes the
// program installs, around Google Benchmark's run.

namespace syllabeat::bench {

// Runs the registered benchmarks. `release`, when given, frees what they kept that must go
// before the application does (widgets, documents).
int runQtBenchmarks(int argc, char** argv, void (*release)() = nullptr);

}  // namespace syllabeat::bench
