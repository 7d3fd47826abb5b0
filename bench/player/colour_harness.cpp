// The whole process's CPU while a song plays with the lyrics highlighted, in the player
// window and in full screen: the real engine (null output) and the real windows, a made-up
// song of 1000 syllables in 180 s, whose colour moves all the time. Several runs of each,
// their median, the paints of the lyrics boxes and the memory. Run it under Xvfb at the
// screen size to measure (run.sh uses 1920x1080).
//
//   player_colour_harness [SECONDS_PER_RUN [RUNS [SYLLABLES [WINDOWS [SCRIPT]]]]]
//
// Defaults: 20 s, 5 runs, 1000 syllables, WINDOWS "both" (or "player", "full"), SCRIPT
// "latin" (or "japanese": the same song in kana, drawn from the CJK fallback face).
//
// 1000 syllables in 180 s (5.6 a second) is a fast song; 450 (2.5 a second) is a usual one.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_song.h"
#include "harness_window.h"
#include "order_statistics.h"
#include "player/full_screen_window.h"
#include "player/player_window.h"
#include "ui/fonts.h"
#include "ui/lyrics_box.h"

namespace {

using namespace syllabeat;

// VmRSS or VmHWM from /proc/self/status, in MiB.
double memoryMiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field))).trimmed().split(' ')[0].toDouble() / 1024.0;
    }
    return -1;
}

// Paint events of a widget and the pixels they cover.
class PaintCount : public QObject {
public:
    long long paints = 0;
    long long pixels = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) pixels += 1LL * r.width() * r.height();
        }
        return false;
    }
};

using bench::median;

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::installFontSubstitutes();
    const int seconds = argc > 1 ? std::max(3, atoi(argv[1])) : 20;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const int syllables = argc > 3 ? std::max(10, atoi(argv[3])) : 1000;
    const QByteArray windows = argc > 4 ? QByteArray(argv[4]) : QByteArrayLiteral("both");
    if (windows != "both" && windows != "player" && windows != "full") {
        std::fprintf(stderr, "WINDOWS is both, player or full\n");
        return 2;
    }
    const QByteArray scriptName = argc > 5 ? QByteArray(argv[5]) : QByteArrayLiteral("latin");
    if (scriptName != "latin" && scriptName != "japanese") {
        std::fprintf(stderr, "SCRIPT is latin or japanese\n");
        return 2;
    }
    const bench::BenchScript script =
        scriptName == "japanese" ? bench::BenchScript::Japanese : bench::BenchScript::Latin;

    QTemporaryDir dir;
    const bench::BenchSong song = bench::makeBenchSong(dir.path(), 180.0, syllables, script);
    bench::HarnessWindow harness(song.lyricsFile);
    player::PlayerWindow& window = harness.window();
    if (!harness.shown()) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    const QSize screen = window.screen()->size();
    std::printf("song: 180 s, %d %s syllables; screen %dx%d; %d runs of %d s each\n", syllables, scriptName.constData(),
                screen.width(), screen.height(), runs, seconds);

    for (const bool fullScreen : {false, true}) {
        if ((fullScreen && windows == "player") || (!fullScreen && windows == "full")) continue;
        std::vector<double> cpu;
        std::vector<double> uiCpu;
        PaintCount playerPaints;
        PaintCount fullPaints;
        window.lblLyrics->viewport()->installEventFilter(&playerPaints);
        window.fullScreen().lblFullLyrics->viewport()->installEventFilter(&fullPaints);
        double measured = 0;
        PaintCount playerCounted;
        PaintCount fullCounted;
        for (int run = 0; run < runs; ++run) {
            bench::startRun(window, fullScreen);
            const long long playerPaints0 = playerPaints.paints, playerPixels0 = playerPaints.pixels;
            const long long fullPaints0 = fullPaints.paints, fullPixels0 = fullPaints.pixels;
            const bench::MeasuredEvents spent = bench::measureEventsFor(seconds * 1000);
            cpu.push_back(spent.processPercent);
            uiCpu.push_back(spent.uiPercent);
            measured += spent.seconds;
            // Only what was painted while measuring counts.
            playerCounted.paints += playerPaints.paints - playerPaints0;
            playerCounted.pixels += playerPaints.pixels - playerPixels0;
            fullCounted.paints += fullPaints.paints - fullPaints0;
            fullCounted.pixels += fullPaints.pixels - fullPixels0;
            if (fullScreen) window.fullScreenIfMade()->cmdClose_Click();
        }
        window.lblLyrics->viewport()->removeEventFilter(&playerPaints);
        window.fullScreen().lblFullLyrics->viewport()->removeEventFilter(&fullPaints);
        std::sort(cpu.begin(), cpu.end());
        std::printf("%s: process CPU median %.2f %% of one core (runs %.2f",
                    fullScreen ? "full screen" : "player window", median(cpu), cpu.front());
        for (std::size_t i = 1; i < cpu.size(); ++i) std::printf(", %.2f", cpu[i]);
        std::printf("), of which the UI thread %.2f %%", median(uiCpu));
        std::printf("; lyrics paints per second: player box %.1f (%.0f px each), full-screen box %.1f (%.0f px each)\n",
                    playerCounted.paints / measured,
                    playerCounted.paints ? double(playerCounted.pixels) / playerCounted.paints : 0.0,
                    fullCounted.paints / measured,
                    fullCounted.paints ? double(fullCounted.pixels) / fullCounted.paints : 0.0);
        std::fflush(stdout);
    }
    window.cmdStop->click();
    std::printf("memory: RSS %.1f MiB, peak %.1f MiB\n", memoryMiB("VmRSS:"), memoryMiB("VmHWM:"));
    return 0;
}
