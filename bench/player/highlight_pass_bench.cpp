// The cost of one pass of the highlight loop, early and late in a 10,000-syllable song: the
// comparison that reaches a syllable's time, the advance, and the selection set in a real
// lyrics box. Goal: the same at syllable 10 and at syllable 9,990.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "bench_song.h"
#include "lyrics/lyrics_file.h"
#include "player/highlight_loop.h"
#include "qt_benchmarks.h"
#include "ui/lyrics_box.h"

namespace syllabeat::bench {
namespace {

class StandingClock final : public player::PlayClock {
public:
    double seconds = 0;
    std::optional<double> positionSeconds() const override { return seconds; }
    double rate() const override { return 1.0; }
};

class BoxSink final : public player::SelectionSink {
public:
    explicit BoxSink(ui::LyricsBox& box) : m_box(box) {}
    void setSelectionStart(player::LyricsTarget, long offset) override { m_box.setSelectionStart(offset); }
    void setSelectionLength(player::LyricsTarget, long length) override { m_box.setSelectionLength(length); }

private:
    ui::LyricsBox& m_box;
};

struct LongSong {
    QTemporaryDir dir;
    lyrics::Sylls table;
    ui::LyricsBox box;
    int records = 0;
    LongSong() {
        const BenchSong song = makeBenchSong(dir.path(), 0, 10000);
        const auto read = lyrics::ReadLyricsFile(song.lyricsFile.toStdString(), lyrics::ReadMode::Player, table);
        records = read ? read->records : 0;
        box.resize(409, 249);
        box.setLyricsText(table.JoinTexts(records));
        box.show();
    }
};

}  // namespace

// Made on first use and destroyed before the application, as widgets must be.
std::unique_ptr<LongSong> g_longSong;
LongSong& longSong() {
    if (!g_longSong) g_longSong = std::make_unique<LongSong>();
    return *g_longSong;
}

namespace {

void BM_HighlightPass(benchmark::State& state) {
    LongSong& song = longSong();
    const int syllable = static_cast<int>(state.range(0));
    std::int16_t fullScreen = 0, theOffset = 1000;
    double current = 0, position = 0, correct = 100;
    StandingClock clock;
    BoxSink sink(song.box);
    player::HighlightLoop loop({fullScreen, current, position, theOffset, correct}, song.table, clock, sink);
    loop.start();
    // The clock stands just past this syllable's time, so each poll passes exactly one slot.
    clock.seconds = (lyrics::AsNumber(*song.table.TimeAt(syllable)).value_or(0) - 200) / 1000.0 + 0.0005;
    const double startOffset = static_cast<double>(song.table.SyllableStart(syllable - 1));
    for (auto _ : state) {
        current = syllable;  // waiting for this syllable, the one before it selected
        position = startOffset;
        benchmark::DoNotOptimize(loop.poll());
    }
    state.counters["syllable"] = syllable;
    if (song.records != 10000) state.SkipWithError("the song did not load");
}
BENCHMARK(BM_HighlightPass)->Arg(10)->Arg(9990);

class NullSink final : public player::SelectionSink {
public:
    long last = 0;
    void setSelectionStart(player::LyricsTarget, long offset) override { last = offset; }
    void setSelectionLength(player::LyricsTarget, long length) override { last += length; }
};

// The loop's own share: the same pass with the selection going nowhere.
void BM_HighlightPassWithoutBox(benchmark::State& state) {
    LongSong& song = longSong();
    const int syllable = static_cast<int>(state.range(0));
    std::int16_t fullScreen = 0, theOffset = 1000;
    double current = 0, position = 0, correct = 100;
    StandingClock clock;
    NullSink sink;
    player::HighlightLoop loop({fullScreen, current, position, theOffset, correct}, song.table, clock, sink);
    loop.start();
    clock.seconds = (lyrics::AsNumber(*song.table.TimeAt(syllable)).value_or(0) - 200) / 1000.0 + 0.0005;
    for (auto _ : state) {
        current = syllable;
        position = 0;
        benchmark::DoNotOptimize(loop.poll());
        benchmark::DoNotOptimize(sink.last);
    }
}
BENCHMARK(BM_HighlightPassWithoutBox)->Arg(10)->Arg(9990);

// The box's share: the start and the length of one syllable's selection.
void BM_BoxSelection(benchmark::State& state) {
    LongSong& song = longSong();
    const int syllable = static_cast<int>(state.range(0));
    const long start = song.table.SyllableStart(syllable);
    const long length = song.table.textLength(syllable);
    for (auto _ : state) {
        song.box.setSelectionStart(start);
        song.box.setSelectionLength(length);
    }
}
BENCHMARK(BM_BoxSelection)->Arg(10)->Arg(100)->Arg(400)->Arg(5000)->Arg(9990);

}  // namespace
}  // namespace syllabeat::bench

int main(int argc, char** argv) {
    return syllabeat::bench::runQtBenchmarks(argc, argv, [] { syllabeat::bench::g_longSong.reset(); });
}
