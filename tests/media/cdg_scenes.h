#pragma once
// A CD+G file that uses every instruction the decoder knows, at known times.

#include <QString>

#include "cdg_writer.h"

namespace syllabeat::media::testing {

inline std::array<std::uint8_t, 12> stripes(std::uint8_t a, std::uint8_t b) {
    std::array<std::uint8_t, 12> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i % 2 ? a : b;
    return rows;
}

// Colours at 0 s, tiles at 0.5 s, XOR tiles at 1 s, a scroll preset at 1.5 s and a scroll
// copy at 2 s, a full-screen preset at 2.5 s with tiles after it, new high colours at 3 s and
// tiles at 3.5 s; it lasts 4 s.
inline syllabeat::testing::CdgWriter everyInstruction() {
    using syllabeat::testing::CdgColour;
    syllabeat::testing::CdgWriter w;
    w.at(0)
        .loadColours(false, {CdgColour{0, 0, 0}, CdgColour{15, 0, 0}, CdgColour{0, 15, 0}, CdgColour{0, 0, 15},
                             CdgColour{15, 15, 0}, CdgColour{0, 15, 15}, CdgColour{15, 0, 15}, CdgColour{8, 8, 8}})
        .loadColours(true, {CdgColour{1, 2, 3}, CdgColour{4, 5, 6}, CdgColour{7, 8, 9}, CdgColour{10, 11, 12},
                            CdgColour{13, 14, 15}, CdgColour{15, 8, 0}, CdgColour{0, 8, 15}, CdgColour{15, 15, 15}})
        .memoryPreset(2)
        .memoryPreset(7, 1)  // a repeat: draws nothing
        .borderPreset(5);
    w.at(0.5);
    for (int row = 1; row < 17; row += 3)
        for (int column = 1; column < 49; column += 4)
            w.tile(row, column, 3, 4 + (row + column) % 12, stripes(0x2a, 0x15));
    w.at(1.0);
    for (int column = 1; column < 49; column += 2) w.tile(4, column, 1, 6, stripes(0x3f, 0x0f), true);
    w.at(1.5).scroll(false, 9, 2, 2, 2, 5);
    w.at(2.0).scroll(true, 0, 1, 4, 1, 3);
    w.at(2.5).memoryPreset(12).memoryPreset(12, 1).borderPreset(13);
    for (int column = 2; column < 48; column += 5) w.tile(8, column, 14, 15, stripes(0x21, 0x12));
    w.at(3.0).loadColours(true, {CdgColour{15, 0, 0}, CdgColour{0, 15, 0}, CdgColour{0, 0, 15}, CdgColour{15, 15, 0},
                                 CdgColour{2, 2, 2}, CdgColour{9, 9, 9}, CdgColour{3, 3, 3}, CdgColour{15, 15, 15}});
    w.at(3.5);
    for (int row = 2; row < 16; row += 4) w.tile(row, 20, 8, 10, stripes(0x33, 0x0c), true);
    w.endAt(4.0);
    return w;
}

}  // namespace syllabeat::media::testing
