// Writes the graphics of the measurements' MP3+CDG song, laid out the way a karaoke disc lays
// out its lyrics: a cleared screen and a title page, then pages of four text lines, each page
// cleared by a memory preset with its repeats and given its own colour table, its lines drawn
// in one burst of tile blocks (two tile rows of text, 12x24 characters) and wiped while sung by
// XOR tiles over each character in turn. About a tenth of the 300 packets a second draw; the
// rest are empty, as on a disc.
//
//   player_make_cdg_song DIR [SECONDS]
//
// Writes DIR/song.cdg (default 210 s); when DIR/song.mp3 is already there, also DIR/song.zip
// holding song.cdg and song.mp3. Prints the packet counts.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cdg_writer.h"

namespace {

using syllabeat::testing::CdgColour;
using syllabeat::testing::CdgWriter;

constexpr int kBackground = 0;
constexpr int kUnsung = 1;
constexpr int kSung = 2;
constexpr int kTitle = 3;
constexpr double kLineSeconds = 4.0;
constexpr int kLinesPerPage = 4;
// A page: drawn in about a second, then its four lines sung, then a short pause.
constexpr double kPageSeconds = 1.5 + kLinesPerPage * kLineSeconds + 0.5;

// The 12 six-pixel rows of one of the four tiles (quarter 0..3: top left, top right, bottom
// left, bottom right) of a 12x24 character: a stroke pattern that differs from letter to letter.
std::array<std::uint8_t, 12> glyphQuarter(char letter, int quarter) {
    std::array<std::uint8_t, 12> rows{};
    const auto seed = std::uint32_t(static_cast<unsigned char>(letter)) * 2654435761u + std::uint32_t(quarter) * 40503u;
    for (int y = 0; y < 12; ++y) {
        const bool edge = (quarter < 2 && y < 2) || (quarter >= 2 && y > 9);
        std::uint32_t bits = (seed >> ((y * 3) % 27)) & 0x3f;
        if (edge) bits = 0;                  // the space between lines
        if (quarter % 2 == 1) bits &= 0x3e;  // the space between letters
        rows[std::size_t(y)] = std::uint8_t(bits | (y % 4 == 2 ? 0x1c : 0));
    }
    return rows;
}

// A line of text at tile row `row` (it takes that row and the next), centred; drawn as one
// burst of tiles, two colours each.
void drawLine(CdgWriter& cdg, const std::string& text, int row, int colour) {
    const int first = 1 + (48 - 2 * int(text.size())) / 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') continue;
        for (int quarter = 0; quarter < 4; ++quarter)
            cdg.tile(row + quarter / 2, first + 2 * int(i) + quarter % 2, kBackground, colour,
                     glyphQuarter(text[i], quarter));
    }
}

// The wipe of a sung line: every tile of every letter XOR-ed from the unsung colour to the sung
// one, left to right, spread evenly over the line's time.
void wipeLine(CdgWriter& cdg, const std::string& text, int row, double start, double seconds) {
    const int first = 1 + (48 - 2 * int(text.size())) / 2;
    int tiles = 0;
    for (const char c : text) tiles += c == ' ' ? 0 : 4;
    int done = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') continue;
        for (int quarter : {0, 2, 1, 3}) {
            cdg.at(start + seconds * done++ / tiles);
            cdg.tile(row + quarter / 2, first + 2 * int(i) + quarter % 2, 0, kUnsung ^ kSung,
                     glyphQuarter(text[i], quarter), true);
        }
    }
}

void clearScreen(CdgWriter& cdg) {
    // Discs repeat the preset for safety; only the first paints.
    for (int repeat = 0; repeat < 16; ++repeat) cdg.memoryPreset(kBackground, repeat);
    cdg.borderPreset(kBackground);
}

std::array<CdgColour, 8> palette(int page) {
    // Each page its own background and text colours, as discs change them between verses.
    const int shade = page % 4;
    return {CdgColour{0, 0, 2 + shade * 2},
            CdgColour{15, 15, 15},
            CdgColour{15, 6 + shade * 2, 0},
            CdgColour{0, 15, 8},
            CdgColour{8, 8, 8},
            CdgColour{4, 4, 4},
            CdgColour{12, 0, 0},
            CdgColour{0, 0, 0}};
}

const char* const kWords[] = {"love",    "night", "heart", "dance", "away", "tonight", "dream", "baby",
                              "forever", "you",   "and",   "me",    "the",  "stars",   "shine", "on"};

std::string lineText(int n) {
    std::string text;
    for (int w = 0; text.size() < 14; ++w) {
        if (!text.empty()) text += ' ';
        text += kWords[(n * 7 + w * 3) % 16];
    }
    return text.substr(0, 22);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: player_make_cdg_song DIR [SECONDS]\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const double seconds = argc == 3 ? std::max(30.0, std::atof(argv[2])) : 210.0;

    CdgWriter cdg;
    cdg.at(0.0);
    cdg.loadColours(false, palette(0));
    cdg.loadColours(true, palette(1));
    clearScreen(cdg);
    cdg.at(0.5);
    drawLine(cdg, "SYLLABEAT", 4, kTitle);
    drawLine(cdg, "BENCHMARK SONG", 8, kUnsung);
    drawLine(cdg, "IN THE STYLE OF A DISC", 12, kUnsung);

    int page = 0;
    int lineNumber = 0;
    for (double start = 8.0; start + kPageSeconds <= seconds - 2.0; start += kPageSeconds, ++page) {
        cdg.at(start);
        clearScreen(cdg);
        cdg.loadColours(false, palette(page));
        for (int line = 0; line < kLinesPerPage; ++line)
            drawLine(cdg, lineText(lineNumber + line), 2 + 4 * line, kUnsung);
        for (int line = 0; line < kLinesPerPage; ++line, ++lineNumber)
            wipeLine(cdg, lineText(lineNumber), 2 + 4 * line, start + 1.5 + line * kLineSeconds, kLineSeconds - 0.2);
    }
    cdg.at(seconds - 1.0);
    clearScreen(cdg);
    cdg.endAt(seconds);

    std::size_t drawing = 0;
    for (const CdgWriter::Packet& packet : cdg.packets()) drawing += (packet[0] & 0x3f) == 0x09 ? 1 : 0;
    const QString cdgPath = dir.filePath(QStringLiteral("song.cdg"));
    if (!cdg.write(cdgPath)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(cdgPath));
        return 1;
    }
    const QString mp3 = dir.filePath(QStringLiteral("song.mp3"));
    if (QFileInfo::exists(mp3) &&
        !syllabeat::testing::writeZip(dir.filePath(QStringLiteral("song.zip")),
                                      {{QStringLiteral("song.cdg"), cdgPath}, {QStringLiteral("song.mp3"), mp3}})) {
        std::fprintf(stderr, "cannot write the zip\n");
        return 1;
    }
    std::printf("song.cdg: %.0f s, %zu packets, %zu draw (%.1f a second), %d pages\n", seconds, cdg.packets().size(),
                drawing, drawing / seconds, page);
    return 0;
}
