#pragma once
// The formats the interchange library reads and writes, and how a file name names one.

#include <string_view>

namespace syllabeat::interchange {

enum class Format {
    Unknown,
    Sbt,          // the program's own lyrics file (read here; written by the lyrics writer)
    Lrc,          // line-timed LRC, [mm:ss.xx]; reading also honours word tags
    EnhancedLrc,  // LRC with a <mm:ss.xx> word tag before every syllable
    UltraStar,    // UltraStar TXT
    Midi,         // karaoke MIDI (.kar, .mid): text and lyric events
    Ass,          // Advanced SubStation Alpha with {\k} karaoke tags (export only)
    Json,         // the lyrics tool's JSON shape
};

// By the name's extension, without regard to case: .sbt, .lrc, .txt, .kar/.mid/.midi,
// .ass, .json; Unknown otherwise.
Format formatFromExtension(std::string_view path);

// By a name as a user types it after --from or --to: sbt, lrc, elrc (or enhanced-lrc),
// ultrastar (or txt), midi (or mid, kar), ass, json; Unknown otherwise.
Format formatFromName(std::string_view name);

// The first of those names ("" for Unknown).
std::string_view formatName(Format format);

bool canImport(Format format);
bool canExport(Format format);  // as text by exportText; .sbt goes through the lyrics writer

}  // namespace syllabeat::interchange
