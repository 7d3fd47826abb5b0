// What lowering the voice costs the decode thread: a second of 44.1 kHz stereo through the
// vocal reduction, in the chunks the engine decodes. The time per iteration is the share of
// a core: 10 ms a second of audio would be 1 %.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "media/engine_format.h"
#include "media/vocal_reduction.h"

namespace {

using namespace syllabeat::media;

std::vector<float> stereoSecond() {
    std::vector<float> samples(static_cast<size_t>(kSampleRate) * kChannels);
    for (int i = 0; i < kSampleRate; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double voice = 0.3 * std::sin(2 * std::numbers::pi * 440.0 * t);
        samples[2 * i] = static_cast<float>(voice + 0.2 * std::sin(2 * std::numbers::pi * 700.0 * t));
        samples[2 * i + 1] = static_cast<float>(voice + 0.2 * std::sin(2 * std::numbers::pi * 1100.0 * t));
    }
    return samples;
}

void lowerTheVoiceOfOneSecond(benchmark::State& state) {
    const std::vector<float> song = stereoSecond();
    std::vector<float> buffer = song;
    VocalReduction reduction;
    reduction.setKeep(static_cast<int>(state.range(0)));
    reduction.snap();
    constexpr int kChunkFrames = 512;
    for (auto _ : state) {
        state.PauseTiming();
        buffer = song;
        state.ResumeTiming();
        for (int at = 0; at < kSampleRate; at += kChunkFrames)
            reduction.process(buffer.data() + static_cast<size_t>(at) * kChannels,
                              std::min(kChunkFrames, kSampleRate - at));
        benchmark::DoNotOptimize(buffer.data());
    }
    // Seconds of CPU per second of audio, in per cent.
    state.counters["core_percent"] = benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 100: the song as it is; 50 and 0: the filters at work.
BENCHMARK(lowerTheVoiceOfOneSecond)->Arg(100)->Arg(50)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
