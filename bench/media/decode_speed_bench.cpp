// Decode speed per format, as a multiple of real time (the "x_realtime" counter): every
// committed fixture decoded from its start to its end through the engine's decoders.
#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

#include "media/engine_format.h"
#include "media/open_decoder.h"
#include "media/sound_font.h"

namespace {

using namespace syllabeat::media;

void decodeWhole(benchmark::State& state, const char* file) {
    const QString path = QStringLiteral(SYLLABEAT_FIXTURES "/media/") + QString::fromUtf8(file);
    std::vector<float> buffer(4096 * kChannels);
    double audioSeconds = 0.0;
    for (auto _ : state) {
        // Opening (probing, measuring the length, loading a sound font) is not decoding.
        state.PauseTiming();
        OpenedDecoder opened = openDecoder(path, defaultSoundFontCandidates());
        state.ResumeTiming();
        if (!opened.decoder) {
            state.SkipWithError(opened.error.toUtf8().constData());
            return;
        }
        int64_t frames = 0;
        for (;;) {
            const ReadResult r = opened.decoder->read(buffer.data(), 4096);
            frames += r.frames;
            if (r.status != ReadResult::Status::Ok) break;
        }
        benchmark::DoNotOptimize(buffer.data());
        audioSeconds += framesToSeconds(frames);
    }
    // Seconds of audio per second of decoding: the multiple of real time.
    state.counters["x_realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}

// Set file's share: probing, measuring the length, the first block, the sound font.
void openFile(benchmark::State& state, const char* file) {
    const QString path = QStringLiteral(SYLLABEAT_FIXTURES "/media/") + QString::fromUtf8(file);
    for (auto _ : state) {
        OpenedDecoder opened = openDecoder(path, defaultSoundFontCandidates());
        benchmark::DoNotOptimize(opened.decoder.get());
    }
}

#define FORMAT(name, file)                                                     \
    BENCHMARK_CAPTURE(decodeWhole, name, file)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(openFile, name, file)->Unit(benchmark::kMillisecond)
FORMAT(mp3_cbr, "cbr.mp3");
FORMAT(mp3_vbr, "vbr.mp3");
FORMAT(wav_pcm16, "pcm16.wav");
FORMAT(wav_float, "float32.wav");
FORMAT(wav_adpcm_ms, "adpcm_ms.wav");
FORMAT(wav_adpcm_ima, "adpcm_ima.wav");
FORMAT(wma_v1, "wmav1.wma");
FORMAT(wma_v2, "wmav2.wma");
FORMAT(aiff_pcm16, "pcm16.aif");
FORMAT(aifc_mono22k, "mono22k.aifc");
FORMAT(au_pcm16, "pcm16.au");
FORMAT(au_ulaw, "ulaw.au");
FORMAT(au_alaw, "alaw.au");
FORMAT(mid_type0, "type0.mid");
FORMAT(mid_type1, "type1.mid");
FORMAT(kar, "karaoke.kar");

}  // namespace

BENCHMARK_MAIN();
