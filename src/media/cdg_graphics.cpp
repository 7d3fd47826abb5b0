#include "media/cdg_graphics.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace syllabeat::media {

namespace {

constexpr std::uint8_t kCdgCommand = 0x09;
constexpr std::uint8_t kSubcodeMask = 0x3f;
constexpr std::uint8_t kMemoryPreset = 1;
constexpr std::uint8_t kScrollPreset = 20;
constexpr std::uint8_t kScrollCopy = 24;
constexpr std::uint8_t kTransparentColour = 28;
constexpr std::uint8_t kLoadColoursLow = 30;
constexpr std::uint8_t kLoadColoursHigh = 31;

bool isCommand(const std::array<std::uint8_t, CdgGraphics::kPacketBytes>& packet) {
    return (packet[0] & kSubcodeMask) == kCdgCommand;
}
std::uint8_t instruction(const std::array<std::uint8_t, CdgGraphics::kPacketBytes>& packet) {
    return packet[1] & kSubcodeMask;
}
// A memory preset paints the whole screen only on its first copy; the repeats a disc carries
// for safety draw nothing.
bool isFullPreset(const std::array<std::uint8_t, CdgGraphics::kPacketBytes>& packet) {
    return instruction(packet) == kMemoryPreset && (packet[5] & 0x0f) == 0;
}
// What a picture depends on besides its pixels: the colour tables and the scroll offsets.
bool carriesState(const std::array<std::uint8_t, CdgGraphics::kPacketBytes>& packet) {
    const std::uint8_t inst = instruction(packet);
    return inst == kScrollPreset || inst == kScrollCopy || inst == kTransparentColour || inst == kLoadColoursLow ||
           inst == kLoadColoursHigh;
}

QString timeText(std::size_t packet) {
    // Tenths of a second, cut rather than rounded, so that 59.96 s reads 0:59.9.
    const auto tenths = long(packet / (CdgGraphics::kPacketsPerSecond / 10));
    return QStringLiteral("%1:%2.%3").arg(tenths / 600).arg(tenths / 10 % 60, 2, 10, QLatin1Char('0')).arg(tenths % 10);
}

QString ffmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

}  // namespace

struct CdgGraphics::Decoder {
    AVCodecContext* context = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;

    bool open() {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_CDGRAPHICS);
        if (codec == nullptr) return false;
        context = avcodec_alloc_context3(codec);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (context == nullptr || packet == nullptr || frame == nullptr) return false;
        // A packet it cannot draw is refused, so that the survey can count it; the picture
        // stays as the packets before it left it.
        context->err_recognition |= AV_EF_EXPLODE;
        return avcodec_open2(context, codec, nullptr) == 0;
    }
    ~Decoder() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }
    // Decodes one packet; true when the decoder took it. The frame it hands back is kept
    // only when asked: a frame held elsewhere makes the decoder copy its picture for the
    // next packet.
    bool decode(const std::array<std::uint8_t, kPacketBytes>& bytes, bool keepFrame) {
        av_frame_unref(frame);
        if (av_new_packet(packet, kPacketBytes) < 0) return false;
        std::memcpy(packet->data, bytes.data(), kPacketBytes);
        const int sent = avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        if (sent < 0) return false;
        const int received = avcodec_receive_frame(context, frame);
        if (received == 0 && !keepFrame) av_frame_unref(frame);
        return received == 0 || received == AVERROR(EAGAIN);
    }
};

CdgGraphics::~CdgGraphics() = default;

CdgGraphics::Opened CdgGraphics::open(const QString& path) {
    std::unique_ptr<CdgGraphics> graphics(new CdgGraphics);
    QString error;
    if (!graphics->readAll(path, error)) return {nullptr, error};
    graphics->survey();
    graphics->restartAt(0);
    return {std::move(graphics), {}};
}

bool CdgGraphics::readAll(const QString& path, QString& error) {
    const AVInputFormat* format = av_find_input_format("cdg");
    AVFormatContext* input = nullptr;
    const QByteArray name = path.toUtf8();
    const int opened = avformat_open_input(&input, name.constData(), format, nullptr);
    if (opened < 0) {
        error = QStringLiteral("The CD+G graphics %1 cannot be opened (%2).").arg(path, ffmpegError(opened));
        return false;
    }
    // Room for every packet at once: growing a vector of 60,000 packets step by step cost
    // more than reading them.
    if (input->pb != nullptr && avio_size(input->pb) > 0)
        m_packets.reserve(std::size_t(avio_size(input->pb) / kPacketBytes) + 1);
    AVPacket* packet = av_packet_alloc();
    int read = 0;
    while (packet != nullptr && (read = av_read_frame(input, packet)) >= 0) {
        // The demuxer hands the file out in 24-byte packets, the last one shorter when the
        // file ends inside it.
        for (int offset = 0; offset < packet->size; offset += kPacketBytes) {
            std::array<std::uint8_t, kPacketBytes> bytes{};
            const int count = std::min(kPacketBytes, packet->size - offset);
            std::memcpy(bytes.data(), packet->data + offset, std::size_t(count));
            if (count < kPacketBytes) {
                m_lastPacketBytes = std::size_t(count);
                break;
            }
            m_packets.push_back(bytes);
        }
        av_packet_unref(packet);
        if (m_lastPacketBytes < kPacketBytes) break;
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    if (m_packets.empty() && m_lastPacketBytes == kPacketBytes && read != AVERROR_EOF) {
        error = QStringLiteral("The CD+G graphics %1 cannot be read (%2).").arg(path, ffmpegError(read));
        return false;
    }
    if (read < 0 && read != AVERROR_EOF && m_damage.isEmpty())
        m_damage = QStringLiteral("could not be read after %1").arg(timeText(m_packets.size()));
    return true;
}

void CdgGraphics::survey() {
    Decoder decoder;
    const bool usable = decoder.open();
    std::size_t refused = 0;
    std::size_t firstRefused = 0;
    for (std::size_t i = 0; i < m_packets.size(); ++i) {
        if (!isCommand(m_packets[i])) continue;  // no graphics in this packet: nothing to draw
        ++m_packetsDecoded;
        if (!usable || !decoder.decode(m_packets[i], false)) {
            if (refused++ == 0) firstRefused = i;
            continue;
        }
        if (isFullPreset(m_packets[i])) m_presets.push_back(m_draws.size());
        if (carriesState(m_packets[i])) m_stateDraws.push_back(m_draws.size());
        m_draws.push_back(i);
    }

    QStringList parts;
    if (!m_damage.isEmpty()) parts << m_damage;
    if (refused == 1)
        parts << QStringLiteral("1 packet at %1 could not be drawn").arg(timeText(firstRefused));
    else if (refused > 1)
        parts << QStringLiteral("%1 packets could not be drawn, the first at %2")
                     .arg(refused)
                     .arg(timeText(firstRefused));
    if (m_lastPacketBytes < kPacketBytes)
        parts << QStringLiteral("the file is cut short at %1").arg(timeText(m_packets.size()));
    m_damage = parts.isEmpty()
                   ? QString()
                   : QStringLiteral("The CD+G graphics are damaged: %1; the pictures around them are shown.")
                         .arg(parts.join(QStringLiteral("; ")));
}

void CdgGraphics::restartAt(std::size_t drawIndex) {
    m_decoder = std::make_unique<Decoder>();
    if (!m_decoder->open()) m_decoder.reset();
    // The colour tables and scrolls before the preset, then everything from it.
    for (const std::size_t state : m_stateDraws) {
        if (state >= drawIndex) break;
        decodePacket(m_draws[state]);
    }
    m_nextDraw = drawIndex;
    m_picture = CdgPicture{};
}

void CdgGraphics::decodePacket(std::size_t packet) {
    ++m_packetsDecoded;
    if (m_decoder) (void)m_decoder->decode(m_packets[packet], false);
}

bool CdgGraphics::advanceTo(double seconds) {
    const double packetTime = std::floor(std::max(0.0, seconds) * kPacketsPerSecond + 1e-6);
    // The draws due by then: those whose packet starts at or before the time.
    const auto due =
        std::size_t(std::upper_bound(m_draws.begin(), m_draws.end(), packetTime,
                                     [](double time, std::size_t packet) { return time < double(packet); }) -
                    m_draws.begin());
    bool changed = false;
    if (due < m_nextDraw) {
        // Back in time: from the last full-screen preset at or before the picture wanted.
        const auto preset = std::upper_bound(m_presets.begin(), m_presets.end(), due == 0 ? 0 : due - 1);
        restartAt(preset == m_presets.begin() ? 0 : *std::prev(preset));
        changed = true;
    }
    if (due == m_nextDraw) {
        if (changed) takePicture();
        return changed;
    }
    while (m_nextDraw + 1 < due) decodePacket(m_draws[m_nextDraw++]);
    ++m_packetsDecoded;
    if (m_decoder) (void)m_decoder->decode(m_packets[m_draws[m_nextDraw]], true);
    ++m_nextDraw;
    takePicture();
    return true;
}

void CdgGraphics::takePicture() {
    if (!m_decoder) return;
    const AVFrame* frame = m_decoder->frame;
    if (frame->data[0] == nullptr) {
        // Nothing drawn yet (the time is before the first packet that draws).
        if (m_nextDraw == 0) m_picture = CdgPicture{};
        return;
    }
    const int width = std::min(frame->width, CdgPicture::kWidth);
    const int height = std::min(frame->height, CdgPicture::kHeight);
    for (int y = 0; y < height; ++y)
        std::memcpy(m_picture.indices.data() + std::size_t(y) * CdgPicture::kWidth,
                    frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0], std::size_t(width));
    const auto* palette = reinterpret_cast<const std::uint32_t*>(frame->data[1]);
    for (std::size_t i = 0; i < m_picture.colours.size(); ++i) m_picture.colours[i] = palette[i] | 0xff000000u;
    av_frame_unref(m_decoder->frame);
}

std::optional<double> CdgGraphics::nextDrawAfter(double seconds) const {
    const double packetTime = std::floor(std::max(0.0, seconds) * kPacketsPerSecond + 1e-6);
    const auto next = std::upper_bound(m_draws.begin(), m_draws.end(), packetTime,
                                       [](double time, std::size_t packet) { return time < double(packet); });
    if (next == m_draws.end()) return std::nullopt;
    return double(*next) / kPacketsPerSecond;
}

}  // namespace syllabeat::media
