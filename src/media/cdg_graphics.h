#pragma once
// The pictures of a CD+G file (the graphics of an MP3+CDG song), decoded with FFmpeg's cdg
// demuxer and cdgraphics decoder. Opening reads every packet into memory (a four-minute song
// holds about 1.7 MB of them) and decodes them all once, to learn which packets draw and
// which are damaged. The picture at a time is the decoder's after every packet due by then:
// going forward decodes only the packets in between; going back starts a new decoder at the
// last full-screen preset before that time, handing it the colour tables and scrolls that
// came earlier, so no picture ever shows what another time left on screen.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace syllabeat::media {

// One picture: 300x216 colour numbers, border included, with the 16 colours they name.
struct CdgPicture {
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 216;
    std::vector<std::uint8_t> indices = std::vector<std::uint8_t>(std::size_t(kWidth) * kHeight, 0);
    std::array<std::uint32_t, 16> colours{};  // 0xffRRGGBB

    std::uint32_t colourAt(int x, int y) const { return colours[indices[std::size_t(y) * kWidth + x] & 0x0f]; }
    // The colour a border preset paints around the picture (its top left corner).
    std::uint32_t borderColour() const { return colourAt(0, 0); }
};

class CdgGraphics {
public:
    static constexpr int kPacketsPerSecond = 300;
    static constexpr int kPacketBytes = 24;

    struct Opened {
        std::unique_ptr<CdgGraphics> graphics;
        QString error;  // a sentence, when the file cannot be read at all
    };
    static Opened open(const QString& path);
    ~CdgGraphics();
    CdgGraphics(const CdgGraphics&) = delete;
    CdgGraphics& operator=(const CdgGraphics&) = delete;

    // Decodes up to the picture seen at `seconds` (every packet that starts at or before it).
    // True when the picture may differ from the one before the call.
    bool advanceTo(double seconds);
    const CdgPicture& picture() const { return m_picture; }
    // When the next packet that draws after `seconds` starts; nothing after the last.
    std::optional<double> nextDrawAfter(double seconds) const;
    double durationSeconds() const { return double(m_packets.size()) / kPacketsPerSecond; }
    // What of the file is damaged, as a sentence; empty when nothing is.
    const QString& damage() const { return m_damage; }
    // How many packets have been handed to a decoder since the file opened, for the tests
    // and the benchmarks.
    long long packetsDecoded() const { return m_packetsDecoded; }

private:
    struct Decoder;
    CdgGraphics() = default;
    void restartAt(std::size_t drawIndex);
    void decodePacket(std::size_t packet);
    void takePicture();
    bool readAll(const QString& path, QString& error);
    void survey();

    std::vector<std::array<std::uint8_t, kPacketBytes>> m_packets;
    std::size_t m_lastPacketBytes = kPacketBytes;  // fewer when the file ends inside a packet
    std::vector<std::size_t> m_draws;              // the packets the decoder took that draw, in order
    std::vector<std::size_t> m_presets;            // indices into m_draws of full-screen presets
    std::vector<std::size_t> m_stateDraws;         // indices into m_draws of colour tables and scrolls
    std::unique_ptr<Decoder> m_decoder;
    std::size_t m_nextDraw = 0;  // the next index into m_draws to decode
    CdgPicture m_picture;
    QString m_damage;
    long long m_packetsDecoded = 0;
};

}  // namespace syllabeat::media
