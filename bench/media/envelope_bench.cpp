// The edit dialog's waveform: a five-minute MP3 decoded to mono and reduced to its envelope,
// with one decoder and with several side by side (the argument; 0: one per core). The goal
// is the envelope within 300 ms. The MP3 is made by ffmpeg's command line at the start.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "media/envelope.h"
#include "media/mono_decode.h"

namespace {

using namespace syllabeat::media;

// A stereo song of five minutes: a chord whose loudness swells, and noise, so the encoder
// spends bits as on music.
const QString& fiveMinuteMp3() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("five_minutes.mp3"));
        const int status = QProcess::execute(
            QStringLiteral("ffmpeg"),
            {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
             QStringLiteral("-i"),
             QStringLiteral("aevalsrc=0.3*sin(2*PI*220*t)*(0.5+0.5*sin(2*PI*0.5*t))+0.2*sin(2*PI*330*t)|"
                            "0.3*sin(2*PI*277*t)+0.1*(random(0)-0.5):s=44100:d=300"),
             QStringLiteral("-b:a"), QStringLiteral("192k"), file});
        if (status != 0) {
            std::fprintf(stderr, "ffmpeg could not make the five-minute MP3\n");
            std::exit(1);
        }
        return file;
    }();
    return path;
}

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
