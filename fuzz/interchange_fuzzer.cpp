// libFuzzer target for the importers: every input goes through each of them. None may
// crash, read out of bounds or leak; a refusal must say why; what the timed-format importers
// give must export again (they only ever give timed syllables in order).
//
// Karaoke MIDI goes through the program's one MIDI file reader (src/midi/), the same the
// player's tempo map stands on.
//
// Seeds: tests/fixtures/interchange/, tests/fixtures/lyrics/ and tests/fixtures/midi/ (every
// file there is a usable input as it stands).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interchange/interchange.h"

namespace {

using syllabeat::interchange::exportText;
using syllabeat::interchange::Format;
using syllabeat::interchange::ImportOptions;
using syllabeat::interchange::importText;
using syllabeat::interchange::kAllParts;

struct Import {
    Format format;
    ImportOptions options;
};
// UltraStar twice: its first part, and every part of a duet merged in time order.
const Import kImports[] = {{Format::Lrc, {}},  {Format::UltraStar, {}}, {Format::UltraStar, {kAllParts}},
                           {Format::Midi, {}}, {Format::Json, {}},      {Format::Sbt, {}}};
constexpr Format kExports[] = {Format::Lrc, Format::EnhancedLrc, Format::UltraStar, Format::Ass, Format::Json};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& [from, options] : kImports) {
        const auto song = importText(bytes, from, options);
        if (!song.ok()) {
            if (song.error().empty()) {
                __builtin_trap();
            }
            continue;
        }
        if (song->syllables.size() > 10000) {
            __builtin_trap();
        }
        // JSON and lyrics files may hold any cell; the others are timed in order.
        const bool timedInOrder = from != Format::Json && from != Format::Sbt;
        for (const Format to : kExports) {
            const auto text = exportText(*song, to);
            if (timedInOrder && !text.ok()) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
