#include "media/ffmpeg_decoder.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include "media/engine_format.h"
#include "media/wav_declared_length.h"

namespace syllabeat::media {

namespace {

// The demuxers of the formats this program plays (MP3, WAV, WMA, AIF/AIFF/AIFC, AU).
bool isPlayableContainer(const char* name) {
    static constexpr const char* kNames[] = {"mp3", "wav", "asf", "aiff", "au"};
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [name](const char* n) { return std::strcmp(n, name) == 0; });
}

bool isAdpcm(AVCodecID id) { return id >= AV_CODEC_ID_ADPCM_IMA_QT && id < AV_CODEC_ID_AMR_NB; }

bool isWma(AVCodecID id) { return id == AV_CODEC_ID_WMAV1 || id == AV_CODEC_ID_WMAV2; }

// A packet that fails to decode is skipped; this many in a row mean the file is damaged.
constexpr int kMaxBadPacketsInARow = 64;
// Decode from this far before a seek's target, so that the decoder has settled (the MP3 bit
// reservoir, the overlap of WMA's transform) when the target comes.
constexpr double kSeekPrerollSeconds = 0.5;
// A file whose audio ends this much before the length its header declares is cut short:
// more than an ADPCM block (23 ms), which a cut loses whole.
constexpr double kCutShortSeconds = 0.05;
// A file that decodes to this much less than was measured at open, and is no longer the
// file that was opened, changed on disk while it played.
constexpr double kMissingToleranceSeconds = 0.25;
// Sample rates and channel counts outside these come from a damaged header: no recording
// has them, and resampling from 1 Hz would turn 3 s of data into days of sound.
constexpr int kMinSourceRate = 1000;
constexpr int kMaxSourceRate = 768000;
constexpr int kMaxSourceChannels = 32;
// Consecutive packets whose timestamps differ from their durations by up to this much
// (in seconds) are believed: ASF rounds both to milliseconds. A bigger step is damage.
constexpr double kTimestampSlackSeconds = 0.002;
// Louder than this (about +30 dB over full scale) is no sound but damaged float data.
constexpr float kMaxSampleMagnitude = 32.0f;

// NaN, infinity and absurd values from damaged float data become silence here, before
// they reach the stretcher (which would smear them) and the device. One comparison per
// sample, which NaN fails too; in blocks of 8, which -O2 vectorises (a plain loop it does
// not: it would need a remainder loop).
void silenceDamagedSamples(float* samples, size_t count) {
    const auto keep = [](float s) { return std::fabs(s) <= kMaxSampleMagnitude ? s : 0.0f; };
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
        for (size_t j = 0; j < 8; ++j) samples[i + j] = keep(samples[i + j]);
    for (; i < count; ++i) samples[i] = keep(samples[i]);
}

// Integer samples always convert to sound; float and double ones may hold anything.
bool mayHoldNonFinite(int format) {
    const AVSampleFormat packed = av_get_packed_sample_fmt(static_cast<AVSampleFormat>(format));
    return packed == AV_SAMPLE_FMT_FLT || packed == AV_SAMPLE_FMT_DBL;
}

bool isPlausibleRate(int rate) { return rate >= kMinSourceRate && rate <= kMaxSourceRate; }

FfmpegDecoder::Opened refused(FfmpegDecoder::OpenError error, QString detail = {}) {
    FfmpegDecoder::Opened opened;
    opened.error = error;
    opened.detail = std::move(detail);
    return opened;
}

}  // namespace

FfmpegDecoder::Opened FfmpegDecoder::open(const QString& path) {
    // FFmpeg's own complaints about damaged data go to stderr; the engine tells the user
    // what matters through its messages.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)quiet;
    std::unique_ptr<FfmpegDecoder> decoder(new FfmpegDecoder);
    decoder->m_path = path.toUtf8();

    // Probe the content alone: the name's extension plays no part, so a WAV named .mp3
    // plays and words named .mp3 do not.
    AVIOContext* io = nullptr;
    if (avio_open(&io, decoder->m_path.constData(), AVIO_FLAG_READ) < 0)
        return refused(OpenError::Unreadable, QStringLiteral("it cannot be read"));
    const AVInputFormat* format = nullptr;
    const int score = av_probe_input_buffer2(io, &format, "", nullptr, 0, 0);
    avio_closep(&io);
    if (score < 0 || format == nullptr || !isPlayableContainer(format->name)) return refused(OpenError::NotAudio);
    decoder->m_format = format;
    const QFileInfo info(path);
    decoder->m_openedSize = info.size();
    decoder->m_openedModified = info.lastModified();

    QString detail;
    QString note;
    if (const OpenError error = decoder->openInput(&detail); error != OpenError::None) return refused(error, detail);
    if (const OpenError error = decoder->measureLength(&detail, &note); error != OpenError::None)
        return refused(error, detail);
    if (!decoder->seekToStart())
        return refused(OpenError::Damaged, QStringLiteral("it cannot be read from its beginning"));
    // One block must decode, or the file only looks like audio.
    float probe[2 * 64];
    const ReadResult first = decoder->read(probe, 64);
    if (first.frames == 0) return refused(OpenError::Damaged, QStringLiteral("it holds no sound that can be decoded"));
    if (!decoder->seekToStart())
        return refused(OpenError::Damaged, QStringLiteral("it cannot be read from its beginning"));
    Opened opened;
    opened.decoder = std::move(decoder);
    opened.note = note;
    return opened;
}

FfmpegDecoder::~FfmpegDecoder() {
    closeInput();
    av_channel_layout_uninit(&m_swrLayout);
}

FfmpegDecoder::OpenError FfmpegDecoder::openInput(QString* detail) {
    closeInput();
    // The content was recognised as one of our formats: a header the demuxer refuses is
    // damaged (the file itself was readable a moment ago).
    if (avformat_open_input(&m_ctx, m_path.constData(), m_format, nullptr) < 0 ||
        avformat_find_stream_info(m_ctx, nullptr) < 0) {
        *detail = QStringLiteral("its header cannot be read");
        return OpenError::Damaged;
    }
    const AVCodec* codec = nullptr;
    m_stream = av_find_best_stream(m_ctx, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (m_stream < 0 || codec == nullptr) {
        // FFmpeg passes over a stream of a coding it knows when its header gives no channels.
        for (unsigned i = 0; i < m_ctx->nb_streams; ++i) {
            const AVCodecParameters* par = m_ctx->streams[i]->codecpar;
            if (par->codec_type == AVMEDIA_TYPE_AUDIO && avcodec_find_decoder(par->codec_id) != nullptr &&
                par->ch_layout.nb_channels <= 0) {
                *detail = QStringLiteral("its header gives no channels");
                return OpenError::Damaged;
            }
        }
        return OpenError::NotAudio;
    }
    AVStream* stream = m_ctx->streams[m_stream];
    for (unsigned i = 0; i < m_ctx->nb_streams; ++i)
        if (static_cast<int>(i) != m_stream) m_ctx->streams[i]->discard = AVDISCARD_ALL;

    const int channels = stream->codecpar->ch_layout.nb_channels;
    if (!isPlausibleRate(stream->codecpar->sample_rate)) {
        *detail = QStringLiteral("its header gives a sample rate of %1 Hz").arg(stream->codecpar->sample_rate);
        return OpenError::Damaged;
    }
    if (channels <= 0 || channels > kMaxSourceChannels) {
        *detail = channels <= 0 ? QStringLiteral("its header gives no channels")
                                : QStringLiteral("its header gives %1 channels").arg(channels);
        return OpenError::Damaged;
    }

    m_codec = avcodec_alloc_context3(codec);
    if (m_codec == nullptr || avcodec_parameters_to_context(m_codec, stream->codecpar) < 0) return OpenError::NotAudio;
    // Without it the decoder cannot move the timestamps past the samples it skips (the MP3
    // start offset), and the source's zero would be off by those samples.
    m_codec->pkt_timebase = stream->time_base;
    m_codec->thread_count = 1;
    if (avcodec_open2(m_codec, codec, nullptr) < 0) {
        *detail = QStringLiteral("its header cannot be read");
        return OpenError::Damaged;
    }
    m_inRate = m_codec->sample_rate;
    if (!isPlausibleRate(m_inRate) || m_codec->ch_layout.nb_channels <= 0) {
        *detail = QStringLiteral("its header cannot be read");
        return OpenError::Damaged;
    }

    m_fromStartOnly = isAdpcm(m_codec->codec_id);
    m_snapToFrameGrid = isWma(m_codec->codec_id);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (m_packet == nullptr || m_frame == nullptr || !resetConverter()) {
        *detail = QStringLiteral("its sound cannot be converted for playing");
        return OpenError::Damaged;
    }
    m_demuxEnded = m_decoderDrained = m_converterFlushed = false;
    m_badPackets = 0;
    m_pending.clear();
    m_pendingFrame = 0;
    m_pendingAt = 0;
    m_positionKnown = false;
    m_fromStart = true;
    return OpenError::None;
}

void FfmpegDecoder::closeInput() {
    swr_free(&m_swr);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_ctx);
}

bool FfmpegDecoder::resetConverter() {
    return configureConverter(m_codec->ch_layout, m_codec->sample_fmt, m_codec->sample_rate);
}

bool FfmpegDecoder::configureConverter(const AVChannelLayout& layout, int format, int rate) {
    swr_free(&m_swr);
    av_channel_layout_uninit(&m_swrLayout);
    m_swrFormat = -1;
    m_swrRate = 0;
    m_converterFlushed = false;
    if (!isPlausibleRate(rate) || layout.nb_channels <= 0 || layout.nb_channels > kMaxSourceChannels) return false;
    AVChannelLayout in{};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, layout.nb_channels);
    else if (av_channel_layout_copy(&in, &layout) < 0)
        return false;
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    const int error = swr_alloc_set_opts2(&m_swr, &out, AV_SAMPLE_FMT_FLT, kSampleRate, &in,
                                          static_cast<AVSampleFormat>(format), rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    if (error < 0 || swr_init(m_swr) < 0) {
        swr_free(&m_swr);
        return false;
    }
    if (av_channel_layout_copy(&m_swrLayout, &layout) < 0) {
        swr_free(&m_swr);
        return false;
    }
    m_swrFormat = format;
    m_swrRate = rate;
    return true;
}

bool FfmpegDecoder::followFormat(const AVFrame* frame) {
    if (m_swr != nullptr && frame->format == m_swrFormat && frame->sample_rate == m_swrRate &&
        av_channel_layout_compare(&frame->ch_layout, &m_swrLayout) == 0)
        return true;
    // Damaged MP3 frames switch between stereo and mono, or to another rate: what the old
    // converter still holds plays first, so that no sound is lost and the count of frames
    // at the engine rate (the source time) stays right.
    if (m_swr != nullptr && !appendConverted(nullptr)) return false;
    return configureConverter(frame->ch_layout, frame->format, frame->sample_rate);
}

FfmpegDecoder::OpenError FfmpegDecoder::measureLength(QString* detail, QString* note) {
    // Walk the packets once, without decoding: the sum of their durations less the samples
    // the codec drops at either end is the decoded length, also where the header is wrong.
    // Where two packets' timestamps agree with the first one's duration, their distance
    // counts instead (ASF rounds durations down to milliseconds, its timestamps do not
    // drift); a timestamp that jumps is damage and is not believed.
    const AVStream* stream = m_ctx->streams[m_stream];
    const AVRational toSamples{1, m_inRate};
    const int64_t slack = std::max<int64_t>(1, std::llround(kTimestampSlackSeconds * m_inRate));
    int64_t samples = 0;
    int64_t skipped = 0;
    int64_t previousPts = AV_NOPTS_VALUE;
    int64_t previousDuration = 0;
    int packets = 0;
    for (;;) {
        const int error = av_read_frame(m_ctx, m_packet);
        if (error == AVERROR_EOF) break;
        if (error < 0) {
            if (error == AVERROR_INVALIDDATA && ++m_badPackets < kMaxBadPacketsInARow) continue;
            if (packets > 0) break;  // what was found plays; the rest is damaged
            *detail = QStringLiteral("its sound data cannot be read");
            return OpenError::Damaged;
        }
        m_badPackets = 0;
        if (m_packet->stream_index == m_stream) {
            ++packets;
            const int64_t duration =
                std::max<int64_t>(0, av_rescale_q(m_packet->duration, stream->time_base, toSamples));
            const int64_t pts = m_packet->pts == AV_NOPTS_VALUE
                                    ? AV_NOPTS_VALUE
                                    : av_rescale_q(m_packet->pts, stream->time_base, toSamples);
            // The previous packet's share of the length, now that its successor is known.
            int64_t share = previousDuration;
            if (previousPts != AV_NOPTS_VALUE && pts != AV_NOPTS_VALUE && previousDuration > 0 &&
                std::llabs(pts - previousPts - previousDuration) <= slack)
                share = pts - previousPts;
            samples += share;
            previousPts = pts;
            previousDuration = duration;
            size_t size = 0;
            if (const uint8_t* skip = av_packet_get_side_data(m_packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
                skip != nullptr && size >= 8) {
                uint32_t start = 0;
                uint32_t end = 0;
                std::memcpy(&start, skip, 4);
                std::memcpy(&end, skip + 4, 4);
                skipped += static_cast<int64_t>(start) + end;
            }
        }
        av_packet_unref(m_packet);
    }
    if (packets == 0) {
        // A header that announces sound with none after it: the file was cut there.
        if (declaredSeconds() <= 0.0) return OpenError::NotAudio;
        *detail = QStringLiteral("it is cut short before its sound begins");
        return OpenError::Damaged;
    }
    samples += previousDuration;
    // Packets without durations leave the length unknown (0) until the end is decoded.
    samples = std::max<int64_t>(0, samples - skipped);
    m_lengthFrames = av_rescale(samples, kSampleRate, m_inRate);

    // A header that promises more than the file holds: the file was cut short, and what it
    // holds plays. Only where the header counts the samples themselves (WAV, AIFF, AU): in
    // MP3 and WMA the count is an estimate, and damaged frames in the middle are skipped.
    const bool headerCountsSamples = std::strcmp(m_format->name, "wav") == 0 ||
                                     std::strcmp(m_format->name, "aiff") == 0 || std::strcmp(m_format->name, "au") == 0;
    if (!headerCountsSamples) return OpenError::None;
    const double declared = declaredSeconds();
    const double measured = framesToSeconds(m_lengthFrames);
    if (declared > 0.0 && declared - measured > kCutShortSeconds) {
        *note = QStringLiteral("is cut short: it plays %1 s of the %2 s its header declares")
                    .arg(measured, 0, 'f', 1)
                    .arg(declared, 0, 'f', 1);
    }
    return OpenError::None;
}

double FfmpegDecoder::declaredSeconds() const {
    const AVStream* stream = m_ctx->streams[m_stream];
    double declared = 0.0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        declared = stream->duration * av_q2d(stream->time_base);
    else if (m_ctx->duration != AV_NOPTS_VALUE && m_ctx->duration > 0)
        declared = static_cast<double>(m_ctx->duration) / AV_TIME_BASE;
    if (std::strcmp(m_format->name, "wav") == 0)
        declared = std::max(declared, wavDeclaredSeconds(QString::fromUtf8(m_path)));
    return declared;
}

bool FfmpegDecoder::fileChangedSinceOpen() const {
    const QFileInfo info(QString::fromUtf8(m_path));
    return !info.exists() || info.size() != m_openedSize || info.lastModified() != m_openedModified;
}

double FfmpegDecoder::durationSeconds() const { return framesToSeconds(m_lengthFrames); }

bool FfmpegDecoder::seekToStart() {
    // Opening again is the one way back to the beginning that every demuxer and decoder
    // honours alike: the MP3 start offset is dropped again, ADPCM blocks start on a boundary.
    QString detail;
    if (openInput(&detail) != OpenError::None) return false;
    m_wanted = 0;
    return true;
}

bool FfmpegDecoder::seek(double seconds) {
    int64_t target = std::llround(std::max(0.0, seconds) * kSampleRate);
    target = std::min(target, m_lengthFrames);
    if (m_fromStartOnly || target < std::llround(kSeekPrerollSeconds * kSampleRate)) {
        if (!seekToStart()) return false;
        m_wanted = target;
        return true;
    }
    const AVStream* stream = m_ctx->streams[m_stream];
    const int64_t fromSamples =
        av_rescale(target - std::llround(kSeekPrerollSeconds * kSampleRate), m_inRate, kSampleRate) + m_startOffset;
    const int64_t timestamp = av_rescale_q(fromSamples, AVRational{1, m_inRate}, stream->time_base);
    if (av_seek_frame(m_ctx, m_stream, timestamp, AVSEEK_FLAG_BACKWARD) < 0) {
        if (!seekToStart()) return false;
        m_wanted = target;
        return true;
    }
    avcodec_flush_buffers(m_codec);
    if (!resetConverter()) return false;
    m_demuxEnded = m_decoderDrained = false;
    m_pending.clear();
    m_pendingFrame = 0;
    m_positionKnown = false;  // the first decoded frame says where the seek landed
    m_fromStart = false;
    m_wanted = target;
    return true;
}

int64_t FfmpegDecoder::framePositionInSource(const AVFrame* frame) const {
    const int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) return -1;
    int64_t samples = av_rescale_q(pts, m_ctx->streams[m_stream]->time_base, AVRational{1, m_inRate});
    samples -= m_startOffset;
    if (m_snapToFrameGrid && frame->nb_samples > 0) {
        const int64_t grid = frame->nb_samples;
        samples = (samples + grid / 2) / grid * grid;
    }
    return av_rescale(samples, kSampleRate, m_inRate);
}

bool FfmpegDecoder::appendConverted(const AVFrame* frame) {
    if (m_swr == nullptr) return true;
    const int in = frame ? frame->nb_samples : 0;
    const int room = swr_get_out_samples(m_swr, in);
    if (room < 0) return false;
    const size_t at = m_pending.size();
    m_pending.resize(at + static_cast<size_t>(room + 16) * kChannels);
    uint8_t* out[] = {reinterpret_cast<uint8_t*>(m_pending.data() + at)};
    const int made =
        swr_convert(m_swr, out, room + 16, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, in);
    m_pending.resize(at + static_cast<size_t>(std::max(made, 0)) * kChannels);
    if (made < 0) return false;
    if (mayHoldNonFinite(m_swrFormat))
        silenceDamagedSamples(m_pending.data() + at, static_cast<size_t>(made) * kChannels);
    return true;
}

bool FfmpegDecoder::fillPending(ReadResult& result) {
    while (m_pendingFrame * kChannels >= m_pending.size()) {
        // All that was converted has been read: what comes next follows it.
        m_pendingAt += static_cast<int64_t>(m_pending.size() / kChannels);
        m_pending.clear();
        m_pendingFrame = 0;
        if (m_converterFlushed) return false;
        const int received = avcodec_receive_frame(m_codec, m_frame);
        if (received == 0) {
            if (!m_startOffsetKnown) {
                const int64_t pts = m_frame->best_effort_timestamp;
                m_startOffset = pts == AV_NOPTS_VALUE
                                    ? 0
                                    : av_rescale_q(pts, m_ctx->streams[m_stream]->time_base, AVRational{1, m_inRate});
                m_startOffsetKnown = true;
            }
            if (!m_positionKnown) {
                // From the beginning the first frame is the source's zero, whatever its
                // timestamp says (a damaged one would send every start back here).
                const int64_t landed = m_fromStart ? 0 : framePositionInSource(m_frame);
                if (landed < 0 || landed > m_wanted) {
                    // The seek overshot or the stream carries no times: from the start.
                    av_frame_unref(m_frame);
                    const int64_t wanted = m_wanted;
                    if (!seekToStart()) {
                        result.status = ReadResult::Status::Failed;
                        result.error = QStringLiteral("cannot be read any more");
                        return false;
                    }
                    m_wanted = wanted;
                    continue;
                }
                m_pendingAt = landed;
                m_positionKnown = true;
                m_fromStart = false;
            }
            const bool usable = m_frame->nb_samples > 0 && followFormat(m_frame) && appendConverted(m_frame);
            av_frame_unref(m_frame);
            if (!usable && ++m_badPackets >= kMaxBadPacketsInARow) {
                result.status = ReadResult::Status::Failed;
                result.error = QStringLiteral("is damaged: its sound cannot be decoded");
                return false;
            }
            continue;
        }
        if (received == AVERROR_EOF) {
            m_decoderDrained = true;
            if (!appendConverted(nullptr)) return false;
            m_converterFlushed = true;
            if (m_pending.empty()) return false;
            continue;
        }
        if (received != AVERROR(EAGAIN)) {
            if (++m_badPackets >= kMaxBadPacketsInARow) {
                result.status = ReadResult::Status::Failed;
                result.error = QStringLiteral("is damaged: its sound cannot be decoded");
                return false;
            }
        }
        // The decoder wants input.
        if (m_demuxEnded) {
            avcodec_send_packet(m_codec, nullptr);
            continue;
        }
        const int read = av_read_frame(m_ctx, m_packet);
        if (read == AVERROR_EOF) {
            m_demuxEnded = true;
            avcodec_send_packet(m_codec, nullptr);
            continue;
        }
        if (read < 0) {
            if (read == AVERROR_INVALIDDATA && ++m_badPackets < kMaxBadPacketsInARow) continue;
            result.status = ReadResult::Status::Failed;
            result.error = read == AVERROR_INVALIDDATA ? QStringLiteral("is damaged: its data cannot be read")
                                                       : QStringLiteral("stopped being readable");
            return false;
        }
        if (m_packet->stream_index == m_stream) {
            const int sent = avcodec_send_packet(m_codec, m_packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                if (++m_badPackets >= kMaxBadPacketsInARow) {
                    av_packet_unref(m_packet);
                    result.status = ReadResult::Status::Failed;
                    result.error = QStringLiteral("is damaged: its sound cannot be decoded");
                    return false;
                }
            } else {
                m_badPackets = 0;
            }
        }
        av_packet_unref(m_packet);
    }
    return true;
}

ReadResult FfmpegDecoder::read(float* out, int frames) {
    ReadResult result;
    while (result.frames < frames) {
        if (!fillPending(result)) {
            if (result.status != ReadResult::Status::Failed) {
                const int64_t end = m_pendingAt + static_cast<int64_t>(m_pending.size() / kChannels);
                if (m_lengthFrames - end > std::llround(kMissingToleranceSeconds * kSampleRate) &&
                    fileChangedSinceOpen()) {
                    // The file held more when it was opened: it was cut or replaced meanwhile.
                    // Unchanged, it is damaged and holds less than its packets promised.
                    result.status = ReadResult::Status::Failed;
                    result.error = QStringLiteral("ended early: the file changed while it was playing");
                    return result;
                }
                result.status = ReadResult::Status::End;
                // Now the decoded length is known exactly.
                m_lengthFrames = end;
            }
            return result;
        }
        const int64_t available =
            static_cast<int64_t>(m_pending.size() / kChannels) - static_cast<int64_t>(m_pendingFrame);
        const int64_t at = m_pendingAt + static_cast<int64_t>(m_pendingFrame);
        if (at < m_wanted) {  // before a seek's target: drop
            const int64_t drop = std::min(available, m_wanted - at);
            m_pendingFrame += static_cast<size_t>(drop);
            continue;
        }
        const int take = static_cast<int>(std::min<int64_t>(available, frames - result.frames));
        std::memcpy(out + static_cast<size_t>(result.frames) * kChannels, m_pending.data() + m_pendingFrame * kChannels,
                    static_cast<size_t>(take) * kChannels * sizeof(float));
        m_pendingFrame += static_cast<size_t>(take);
        result.frames += take;
        m_wanted = at + take;
    }
    return result;
}

}  // namespace syllabeat::media
