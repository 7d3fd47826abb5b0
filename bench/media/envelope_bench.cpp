// The edit dialog's waveform: a five-minute MP3 decoded to mono and reduced to its envelope,
// with one decoder and with several side by side (the argument; 0: one per core). The goal
// is the envelope within 300 ms.
#include <benchmark/benchmark.h>

#include "five_minute_song.h"
#include "media/envelope.h"
#include "media/mono_decode.h"

namespace {

using namespace syllabeat::media;
using syllabeat::bench::fiveMinuteMp3;

void envelopeOfFiveMinuteMp3(benchmark::State& state) {
    const QString& path = fiveMinuteMp3();
    MonoDecodeOptions options;
    options.slices = static_cast<int>(state.range(0));
    size_t buckets = 0;
    for (auto _ : state) {
        const MonoAudio audio = decodeMono(path, options);
        if (!audio.ok()) {
            state.SkipWithError(audio.error.toUtf8().constData());
            return;
        }
        const Envelope envelope = computeEnvelope(audio);
        buckets = envelope.high.size();
        benchmark::DoNotOptimize(envelope.high.data());
    }
    state.counters["buckets"] = static_cast<double>(buckets);
}

BENCHMARK(envelopeOfFiveMinuteMp3)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
