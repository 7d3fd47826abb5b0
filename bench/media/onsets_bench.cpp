// The editor's onset stage: where the syllables of a five-minute MP3 may start (the onsets and
// the loudness the snap weighs them by), found in the mono audio the waveform was read from
// (decoded once, outside the measurement), on one core as the background reader runs it. The
// goal is under 2 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "analysis/start_evidence.h"
#include "five_minute_song.h"
#include "media/mono_decode.h"

namespace {

using namespace syllabeat;

const media::MonoAudio& fiveMinutesMono() {
    static const media::MonoAudio audio = [] {
        media::MonoAudio decoded = media::decodeMono(bench::fiveMinuteMp3(), {});
        if (!decoded.ok()) {
            std::fprintf(stderr, "the five-minute MP3 could not be decoded: %s\n", qPrintable(decoded.error));
            std::exit(1);
        }
        return decoded;
    }();
    return audio;
}

void onsetsOfFiveMinuteMp3(benchmark::State& state) {
    const media::MonoAudio& audio = fiveMinutesMono();
    std::size_t onsets = 0;
    for (auto _ : state) {
        const analysis::StartEvidence found = analysis::findStartEvidence(audio.samples, audio.rate);
        if (!found.ok()) {
            state.SkipWithError(found.error.c_str());
            return;
        }
        onsets = found.candidates.size();
        benchmark::DoNotOptimize(found.candidates.data());
    }
    state.counters["onsets"] = static_cast<double>(onsets);
    state.counters["song_s"] = audio.seconds();
}

BENCHMARK(onsetsOfFiveMinuteMp3)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
