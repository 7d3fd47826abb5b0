// The cost of the sung colour's frames in a real lyrics box: the fill moved on by a tenth of
// the syllable and the strip it changes painted, and every tenth frame the next syllable
// selected.
//   BM_ColourFrame*: frames back to back, in a box of the player window's size and font and in
//     one of full screen's at 1920x1080 (the code's own cost, caches warm).
//   BM_TimedFrames/N: 100 frames from a precise 40 ms timer in the event loop, as the colour's
//     driver makes them, in the player's box; the UI thread's CPU time per frame. N = 0: the
//     timer alone; 1: the selection moves every tenth frame; 2: and the colour fills. Between
//     two ticks the caches cool, so this is what a frame costs in the program. Run it under
//     Xvfb (QT_QPA_PLATFORM=xcb) to count the flush to the X server too.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "bench_song.h"
#include "cpu_time.h"
#include "lyrics/lyrics_file.h"
#include "qt_benchmarks.h"
#include "ui/fonts.h"
#include "ui/lyrics_box.h"

namespace syllabeat::bench {
namespace {

constexpr int kFramesPerSyllable = 10;

struct ColouredSong {
    QTemporaryDir dir;
    lyrics::Sylls table;
    int records = 0;
    std::string text;
    ColouredSong() {
        const BenchSong song = makeBenchSong(dir.path(), 0, 450);
        const auto read = lyrics::ReadLyricsFile(song.lyricsFile.toStdString(), lyrics::ReadMode::Player, table);
        records = read ? read->records : 0;
        text = table.JoinTexts(records);
    }
};

std::unique_ptr<ColouredSong> g_song;
ColouredSong& song() {
    if (!g_song) g_song = std::make_unique<ColouredSong>();
    return *g_song;
}

void showPlayerBox(ui::LyricsBox& box) {
    box.resize(409, 249);
    box.setFont(ui::windowFont(QStringLiteral("Arial"), 15.75, true));
}

void showFullScreenBox(ui::LyricsBox& box) {
    box.setFrameShape(QFrame::NoFrame);
    box.resize(1920, 1000);
    box.setCentredLines(true);
    box.setFont(ui::windowFont(QStringLiteral("Trebuchet MS"), 33.75, true));
}

// Steps through the song a frame at a time: the selection at each syllable's first frame.
class Frames {
public:
    Frames(ui::LyricsBox& box, const ColouredSong& song) : m_box(box), m_song(song) {
        box.setLyricsText(song.text);
        box.show();
        box.activateWindow();
        box.setFocus();
        QCoreApplication::processEvents();
    }
    void next(bool select, bool colour) {
        const long start = m_song.table.SyllableStart(m_syllable);
        const long length = m_song.table.textLength(m_syllable);
        if (m_frame == 0 && select) {
            m_box.setSelectionStart(start);
            m_box.setSelectionLength(length);
        }
        if (colour) m_box.setSung({start, length, (m_frame + 1) / double(kFramesPerSyllable)});
        if (++m_frame == kFramesPerSyllable) {
            m_frame = 0;
            m_syllable = m_syllable + 1 < m_song.records ? m_syllable + 1 : 1;
        }
    }

private:
    ui::LyricsBox& m_box;
    const ColouredSong& m_song;
    int m_syllable = 1;
    int m_frame = 0;
};

void backToBack(benchmark::State& state, ui::LyricsBox& box) {
    Frames frames(box, song());
    for (auto _ : state) {
        frames.next(true, true);
        QCoreApplication::sendPostedEvents();
    }
    if (song().records < 400) state.SkipWithError("the song did not load");
}

void BM_ColourFramePlayerBox(benchmark::State& state) {
    ui::LyricsBox box;
    showPlayerBox(box);
    backToBack(state, box);
}
BENCHMARK(BM_ColourFramePlayerBox);

void BM_ColourFrameFullScreen(benchmark::State& state) {
    ui::LyricsBox box;
    showFullScreenBox(box);
    backToBack(state, box);
}
BENCHMARK(BM_ColourFrameFullScreen);

void BM_TimedFrames(benchmark::State& state) {
    constexpr int kFrames = 100;
    ui::LyricsBox box;
    showPlayerBox(box);
    Frames frames(box, song());
    const bool select = state.range(0) >= 1;
    const bool colour = state.range(0) >= 2;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QEventLoop loop;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        frames.next(select, colour);
        if (++ticks == kFrames) loop.quit();
        timer.start(40);
    });
    for (auto _ : state) {
        ticks = 0;
        const double cpu0 = threadCpuSeconds();
        timer.start(40);
        loop.exec();
        timer.stop();
        state.SetIterationTime((threadCpuSeconds() - cpu0) / kFrames);
    }
}
BENCHMARK(BM_TimedFrames)->UseManualTime()->Iterations(5)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace syllabeat::bench

int main(int argc, char** argv) {
    return syllabeat::bench::runQtBenchmarks(argc, argv, [] { syllabeat::bench::g_song.reset(); });
}
