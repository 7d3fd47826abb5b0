#pragma once
// CD+G files made by the tests: raw 24-byte subcode packets, 300 a second, written at the
// packet a test names, so that each test says what the screen shows when. Also the picture
// FFmpeg's own decoder gives for a time (decoded afresh from the start of the file), and a
// zip made with libarchive.

#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace syllabeat::testing {

// A 12-bit CD+G colour.
struct CdgColour {
    int r = 0, g = 0, b = 0;  // 0..15 each
    std::uint32_t argb() const {
        return 0xff000000u | std::uint32_t(r * 17) << 16 | std::uint32_t(g * 17) << 8 | std::uint32_t(b * 17);
    }
};

class CdgWriter {
public:
    using Packet = std::array<std::uint8_t, 24>;

    // Later instructions go at this packet (the ones between stay empty); each instruction
    // takes the next packet.
    CdgWriter& at(double seconds);
    CdgWriter& memoryPreset(int colour, int repeat = 0);
    CdgWriter& borderPreset(int colour);
    // Colours 0..7 (low) or 8..15 (high).
    CdgWriter& loadColours(bool high, const std::array<CdgColour, 8>& colours);
    // A 6x12 tile at a row (0..17) and column (0..49): a set bit takes colour1, a clear one colour0.
    CdgWriter& tile(int row, int column, int colour0, int colour1, const std::array<std::uint8_t, 12>& rows,
                    bool exclusiveOr = false);
    // Scrolls: hCommand/vCommand 0 none, 1 right/down, 2 left/up; offsets in pixels.
    CdgWriter& scroll(bool copy, int colour, int hCommand, int hOffset, int vCommand, int vOffset);
    CdgWriter& raw(const Packet& packet);
    // Empty packets up to this time, so the file lasts that long.
    CdgWriter& endAt(double seconds);

    std::vector<Packet>& packets() { return m_packets; }
    bool write(const QString& path, std::size_t cutBytes = 0) const;

private:
    CdgWriter& command(std::uint8_t instruction, std::array<std::uint8_t, 16> data);
    std::size_t m_next = 0;
    std::vector<Packet> m_packets;
};

// The picture FFmpeg's demuxer and decoder give at a time: every packet whose time has come,
// decoded from the first. 300x216 ARGB colours, row after row; empty when nothing is drawn.
std::vector<std::uint32_t> ffmpegCdgPicture(const QString& path, double seconds);

// A zip of the given files (its member names, the bytes of files on disk), made with libarchive.
bool writeZip(const QString& zipPath, const std::vector<std::pair<QString, QString>>& membersFromFiles);

// Every name in a folder, sorted, to show that nothing was written beside a song.
QStringList folderListing(const QString& folder);

// A song whose screen is one colour until `changeSeconds`, then another, with a tile pattern
// drawn in the first part: the colours as ARGB.
struct TwoColourSong {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};
TwoColourSong writeTwoColourCdg(const QString& path, double changeSeconds, double lengthSeconds);

}  // namespace syllabeat::testing
