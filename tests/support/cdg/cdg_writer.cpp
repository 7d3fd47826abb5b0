#include "cdg_writer.h"

extern "C" {
#include <archive.h>
#include <archive_entry.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstring>

namespace syllabeat::testing {

CdgWriter& CdgWriter::at(double seconds) {
    m_next = std::size_t(std::llround(seconds * 300));
    return *this;
}

CdgWriter& CdgWriter::raw(const Packet& packet) {
    if (m_packets.size() <= m_next) m_packets.resize(m_next + 1, Packet{});
    m_packets[m_next++] = packet;
    return *this;
}

CdgWriter& CdgWriter::command(std::uint8_t instruction, std::array<std::uint8_t, 16> data) {
    Packet packet{};
    packet[0] = 0x09;
    packet[1] = instruction;
    std::memcpy(packet.data() + 4, data.data(), data.size());
    return raw(packet);
}

CdgWriter& CdgWriter::memoryPreset(int colour, int repeat) {
    return command(1, {std::uint8_t(colour), std::uint8_t(repeat)});
}

CdgWriter& CdgWriter::borderPreset(int colour) { return command(2, {std::uint8_t(colour)}); }

CdgWriter& CdgWriter::loadColours(bool high, const std::array<CdgColour, 8>& colours) {
    std::array<std::uint8_t, 16> data{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const CdgColour& c = colours[i];
        data[2 * i] = std::uint8_t((c.r << 2) | (c.g >> 2));
        data[2 * i + 1] = std::uint8_t(((c.g & 3) << 4) | c.b);
    }
    return command(high ? 31 : 30, data);
}

CdgWriter& CdgWriter::tile(int row, int column, int colour0, int colour1, const std::array<std::uint8_t, 12>& rows,
                           bool exclusiveOr) {
    std::array<std::uint8_t, 16> data{};
    data[0] = std::uint8_t(colour0);
    data[1] = std::uint8_t(colour1);
    data[2] = std::uint8_t(row);
    data[3] = std::uint8_t(column);
    for (std::size_t i = 0; i < rows.size(); ++i) data[4 + i] = rows[i] & 0x3f;
    return command(exclusiveOr ? 38 : 6, data);
}

CdgWriter& CdgWriter::scroll(bool copy, int colour, int hCommand, int hOffset, int vCommand, int vOffset) {
    return command(copy ? 24 : 20, {std::uint8_t(colour), std::uint8_t((hCommand << 4) | hOffset),
                                    std::uint8_t((vCommand << 4) | vOffset)});
}

CdgWriter& CdgWriter::endAt(double seconds) {
    const auto count = std::size_t(std::llround(seconds * 300));
    if (m_packets.size() < count) m_packets.resize(count, Packet{});
    return *this;
}

bool CdgWriter::write(const QString& path, std::size_t cutBytes) const {
    QByteArray bytes;
    for (const Packet& packet : m_packets) bytes.append(reinterpret_cast<const char*>(packet.data()), 24);
    bytes.chop(qsizetype(cutBytes));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::vector<std::uint32_t> ffmpegCdgPicture(const QString& path, double seconds) {
    std::vector<std::uint32_t> picture;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.toUtf8().constData(), av_find_input_format("cdg"), nullptr) < 0)
        return picture;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_CDGRAPHICS);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* last = av_frame_alloc();
    const auto wanted = std::int64_t(std::floor(seconds * 300 + 1e-6));
    while (av_read_frame(input, packet) >= 0) {
        const bool due = packet->pts <= wanted && packet->size == 24;
        if (due && avcodec_send_packet(context, packet) == 0 && avcodec_receive_frame(context, frame) == 0) {
            av_frame_unref(last);
            av_frame_move_ref(last, frame);
        }
        const bool past = packet->pts > wanted;
        av_packet_unref(packet);
        if (past) break;
    }
    if (last->data[0] != nullptr) {
        const auto* palette = reinterpret_cast<const std::uint32_t*>(last->data[1]);
        for (int y = 0; y < 216; ++y)
            for (int x = 0; x < 300; ++x)
                picture.push_back(palette[last->data[0][y * last->linesize[0] + x]] | 0xff000000u);
    }
    av_frame_free(&last);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&input);
    return picture;
}

bool writeZip(const QString& zipPath, const std::vector<std::pair<QString, QString>>& membersFromFiles) {
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    bool ok = archive_write_open_filename(zip, zipPath.toUtf8().constData()) == ARCHIVE_OK;
    for (const auto& [member, source] : membersFromFiles) {
        if (!ok) break;
        QFile file(source);
        ok = file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.toUtf8().constData());
        archive_entry_set_size(entry, bytes.size());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        ok = ok && archive_write_header(zip, entry) == ARCHIVE_OK &&
             archive_write_data(zip, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
        archive_entry_free(entry);
    }
    ok = archive_write_close(zip) == ARCHIVE_OK && ok;
    archive_write_free(zip);
    return ok;
}

QStringList folderListing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

TwoColourSong writeTwoColourCdg(const QString& path, double changeSeconds, double lengthSeconds) {
    const std::array<CdgColour, 8> colours{CdgColour{0, 0, 0},   CdgColour{15, 0, 0},  CdgColour{0, 15, 0},
                                           CdgColour{0, 0, 15},  CdgColour{15, 15, 0}, CdgColour{0, 15, 15},
                                           CdgColour{15, 0, 15}, CdgColour{15, 15, 15}};
    CdgWriter writer;
    writer.at(0).loadColours(false, colours).memoryPreset(1).borderPreset(1);
    writer.at(changeSeconds).memoryPreset(3).borderPreset(3);
    writer.endAt(lengthSeconds);
    writer.write(path);
    return {colours[1].argb(), colours[3].argb()};
}

}  // namespace syllabeat::testing
