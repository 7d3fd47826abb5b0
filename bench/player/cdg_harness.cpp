// The whole process's CPU while an MP3+CDG song plays in full screen (or in the player window):
// the real engine (null output), the real windows, the song given on the command line. Several
// runs from the start of the song, their median, the UI thread's share, the pictures the driver
// made and the paints of both pictures' views. Run it under Xvfb at the screen size to measure
// (cdg_run.sh uses 1920x1080).
//
//   player_cdg_harness SONG [SECONDS_PER_RUN [RUNS [full|player]]]
//
// Defaults: 20 s, 3 runs, full.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "harness_window.h"
#include "order_statistics.h"
#include "player/cdg_driver.h"
#include "player/full_screen_window.h"
#include "player/player_window.h"
#include "ui/cdg_view.h"
#include "ui/fonts.h"

using syllabeat::bench::median;

int main(int argc, char** argv) {
    using namespace syllabeat;
    QApplication app(argc, argv);
    ui::installFontSubstitutes();
    if (argc < 2) {
        std::fprintf(stderr, "usage: player_cdg_harness SONG [SECONDS_PER_RUN [RUNS [full|player]]]\n");
        return 2;
    }
    const int seconds = argc > 2 ? std::max(3, atoi(argv[2])) : 20;
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    const QByteArray where = argc > 4 ? QByteArray(argv[4]) : QByteArrayLiteral("full");
    if (where != "full" && where != "player") {
        std::fprintf(stderr, "the window is full or player\n");
        return 2;
    }
    const bool fullScreen = where == "full";

    bench::HarnessWindow harness(QString::fromLocal8Bit(argv[1]));
    player::PlayerWindow& window = harness.window();
    // The graphics are read while the window shows.
    if (harness.shown()) (void)QTest::qWaitFor([&] { return window.graphics().hasGraphics(); }, 5000);
    if (!harness.shown() || !window.graphics().hasGraphics()) {
        std::fprintf(stderr, "the song's graphics were not shown\n");
        return 1;
    }
    const QSize screen = window.screen()->size();
    std::vector<double> cpu;
    std::vector<double> uiCpu;
    double measured = 0;
    long long draws = 0;
    long long ticks = 0;
    long long playerPaints = 0;
    long long fullPaints = 0;
    for (int run = 0; run < runs; ++run) {
        bench::startRun(window, fullScreen);
        const player::CdgDriver& driver = window.graphics();
        const long long draws0 = driver.drawCount(), ticks0 = driver.tickCount();
        const long long player0 = window.cdgView->paintCount();
        const long long full0 = window.fullScreen().cdgFullView->paintCount();
        const bench::MeasuredEvents spent = bench::measureEventsFor(seconds * 1000);
        cpu.push_back(spent.processPercent);
        uiCpu.push_back(spent.uiPercent);
        measured += spent.seconds;
        draws += driver.drawCount() - draws0;
        ticks += driver.tickCount() - ticks0;
        playerPaints += window.cdgView->paintCount() - player0;
        fullPaints += window.fullScreen().cdgFullView->paintCount() - full0;
        if (fullScreen) window.fullScreenIfMade()->cmdClose_Click();
    }
    window.cmdStop->click();
    std::sort(cpu.begin(), cpu.end());
    std::printf("%s %dx%d: process CPU median %.2f %% of one core (runs %.2f",
                fullScreen ? "full screen" : "player window", screen.width(), screen.height(), median(cpu),
                cpu.front());
    for (std::size_t i = 1; i < cpu.size(); ++i) std::printf(", %.2f", cpu[i]);
    std::printf(
        "), of which the UI thread %.2f %%; per second: %.1f driver ticks, %.1f pictures, "
        "paints %.1f in the player window, %.1f in full screen\n",
        median(uiCpu), ticks / measured, draws / measured, playerPaints / measured, fullPaints / measured);
    return 0;
}
