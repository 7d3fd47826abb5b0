#include "qt_benchmarks.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include "ui/fonts.h"

namespace syllabeat::bench {

int runQtBenchmarks(int argc, char** argv, void (*release)()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (release != nullptr) release();
    return 0;
}

}  // namespace syllabeat::bench
