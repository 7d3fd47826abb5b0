#include "media/mono_decode.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include "media/decoder.h"
#include "media/engine_format.h"
#include "media/open_decoder.h"
#include "media/sound_font.h"

namespace syllabeat::media {

namespace {

constexpr int kBlockFrames = 4096;  // about 93 ms: how often a stop is noticed
constexpr int kMaxSlices = 8;
// Shorter stretches are not worth a decoder of their own: opening one walks the file.
constexpr int64_t kMinSliceFrames = int64_t{20} * kSampleRate;

// One channel at the engine's rate to one channel at the wanted rate; none when they agree.
class MonoResampler {
public:
    explicit MonoResampler(int rate) {
        if (rate == kSampleRate) return;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        if (swr_alloc_set_opts2(&m_swr, &mono, AV_SAMPLE_FMT_FLT, rate, &mono, AV_SAMPLE_FMT_FLT, kSampleRate, 0,
                                nullptr) < 0 ||
            swr_init(m_swr) < 0)
            swr_free(&m_swr);
        m_failed = m_swr == nullptr;
        m_ratio = static_cast<double>(rate) / kSampleRate;
    }
    ~MonoResampler() { swr_free(&m_swr); }
    MonoResampler(const MonoResampler&) = delete;
    MonoResampler& operator=(const MonoResampler&) = delete;

    bool failed() const { return m_failed; }

    // Appends the converted samples; input null: what the filter still holds.
    void convert(const float* mono, int count, std::vector<float>& out) {
        if (!m_swr) {
            out.insert(out.end(), mono, mono + count);
            return;
        }
        const int room = static_cast<int>(std::ceil(count * m_ratio)) + 64;
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(room));
        auto* target = reinterpret_cast<uint8_t*>(out.data() + at);
        const auto* source = reinterpret_cast<const uint8_t*>(mono);
        const int made = swr_convert(m_swr, &target, room, mono ? &source : nullptr, mono ? count : 0);
        out.resize(at + static_cast<size_t>(std::max(made, 0)));
    }
    void flush(std::vector<float>& out) {
        if (m_swr) convert(nullptr, 0, out);
    }

private:
    SwrContext* m_swr = nullptr;
    double m_ratio = 1.0;
    bool m_failed = false;
};

struct Slice {
    int64_t firstFrame = 0;
    int64_t frames = -1;  // -1: to the end of the file
    std::vector<float> samples;
    QString error;  // the whole sentence, the file's name first
    QString why;    // the same without the name; empty when the stretch was read to its end
};

// A stretch followed by another that ends this much before its share ends the file there.
constexpr int64_t kEarlyEndFrames = kSampleRate / 4;

// What all stretches have decoded so far, for the progress report.
struct Progress {
    const std::function<void(double)>& report;
    std::atomic<int64_t> frames{0};
    void add(int count) {
        const int64_t total = frames.fetch_add(count, std::memory_order_relaxed) + count;
        if (report) report(framesToSeconds(total));
    }
};

// Decodes one stretch into slice.samples; false when stopped or failed.
bool decodeSlice(const QString& path, Decoder& decoder, Slice& slice, int rate, const std::stop_token& stop,
                 Progress& progress) {
    if (slice.firstFrame > 0 && !decoder.seek(framesToSeconds(slice.firstFrame))) {
        slice.why = QStringLiteral("cannot be read from the middle");
        slice.error = QStringLiteral("%1 %2").arg(path, slice.why);
        return false;
    }
    MonoResampler resampler(rate);
    if (resampler.failed()) {
        slice.error = QStringLiteral("%1 cannot be converted for analysis").arg(path);
        return false;
    }
    const double ratio = static_cast<double>(rate) / kSampleRate;
    if (slice.frames > 0) slice.samples.reserve(static_cast<size_t>(std::ceil(slice.frames * ratio)) + 64);
    std::vector<float> stereo(static_cast<size_t>(kBlockFrames) * kChannels);
    std::vector<float> mono(kBlockFrames);
    int64_t left = slice.frames;
    while (left != 0) {
        if (stop.stop_requested()) return false;
        const int want = left < 0 ? kBlockFrames : static_cast<int>(std::min<int64_t>(left, kBlockFrames));
        const ReadResult read = decoder.read(stereo.data(), want);
        for (int i = 0; i < read.frames; ++i) mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
        resampler.convert(mono.data(), read.frames, slice.samples);
        progress.add(read.frames);
        if (left > 0) left -= read.frames;
        if (read.status == ReadResult::Status::Failed) {
            slice.why = read.error;
            slice.error = QStringLiteral("%1 %2").arg(path, read.error);
            resampler.flush(slice.samples);  // what was read is kept
            return false;
        }
        if (read.status == ReadResult::Status::End) break;
    }
    resampler.flush(slice.samples);
    if (left > kEarlyEndFrames) {
        // The file ends inside a stretch that another follows: nothing after it can be read.
        slice.why = QStringLiteral("ends early: its sound cannot be decoded past there");
        slice.error = QStringLiteral("%1 %2").arg(path, slice.why);
        return false;
    }
    // A stretch followed by another holds exactly its share, so that the next one's first
    // sample lands where it belongs; the filter's edges differ by a sample or two.
    if (slice.frames > 0) {
        const auto exact = static_cast<size_t>(std::llround(slice.frames * ratio));
        slice.samples.resize(exact, slice.samples.empty() ? 0.0f : slice.samples.back());
    }
    return true;
}

int sliceCount(const MonoDecodeOptions& options, int64_t frames) {
    int wanted = options.slices > 0 ? options.slices
                                    : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxSlices);
    const int64_t fitting = std::max<int64_t>(1, frames / kMinSliceFrames);
    return static_cast<int>(std::min<int64_t>(wanted, fitting));
}

}  // namespace

MonoAudio decodeMono(const QString& path, const MonoDecodeOptions& options, std::stop_token stop) {
    MonoAudio audio;
    audio.rate = std::clamp(options.rate, 1000, kSampleRate);
    const QStringList soundFonts = options.soundFonts.isEmpty() ? defaultSoundFontCandidates() : options.soundFonts;
    OpenedDecoder first = openDecoder(path, soundFonts);
    if (!first.decoder) {
        audio.error = first.error;
        return audio;
    }
    const auto frames = static_cast<int64_t>(std::llround(first.decoder->durationSeconds() * kSampleRate));
    const int count = first.decoder->appliesRateItself() ? 1 : sliceCount(options, frames);

    // Cuts on whole seconds, so that each stretch starts on a whole sample at any rate.
    const int64_t perSlice = (frames / count + kSampleRate - 1) / kSampleRate * kSampleRate;
    std::vector<Slice> slices(static_cast<size_t>(count));
    Progress progress{options.progress};
    for (int i = 0; i < count; ++i) {
        slices[i].firstFrame = perSlice * i;
        slices[i].frames = i + 1 < count ? perSlice : -1;
    }
    {
        std::vector<std::jthread> helpers;
        for (int i = 1; i < count; ++i) {
            helpers.emplace_back([&path, &soundFonts, &slices, &stop, &progress, i, rate = audio.rate] {
                OpenedDecoder opened = openDecoder(path, soundFonts);
                if (!opened.decoder) {
                    slices[i].error = opened.error;
                    return;
                }
                decodeSlice(path, *opened.decoder, slices[i], rate, stop, progress);
            });
        }
        decodeSlice(path, *first.decoder, slices[0], audio.rate, stop, progress);
    }  // the helpers are joined here
    if (stop.stop_requested()) {
        audio.stopped = true;
        return audio;
    }
    // The stretches in order, up to the first that could not be read to its end.
    size_t total = 0;
    size_t kept = 0;
    while (kept < slices.size()) {
        total += slices[kept].samples.size();
        if (!slices[kept++].error.isEmpty()) break;
    }
    const Slice& last = slices[kept - 1];
    if (!last.error.isEmpty()) {
        if (total == 0) {
            audio.error = last.error;
            return audio;
        }
        audio.damage = last.why;
    }
    audio.samples.reserve(total);
    for (size_t i = 0; i < kept; ++i) {
        audio.samples.insert(audio.samples.end(), slices[i].samples.begin(), slices[i].samples.end());
        std::vector<float>().swap(slices[i].samples);
    }
    // A header that promises more than the file holds: the file was cut where its sound ends.
    if (audio.damage.isEmpty() && !first.note.isEmpty()) {
        const QString named = path + QLatin1Char(' ');
        audio.damage = first.note.startsWith(named) ? first.note.mid(named.size()) : first.note;
    }
    if (!audio.damage.isEmpty()) audio.readToSeconds = audio.seconds();
    return audio;
}

}  // namespace syllabeat::media
