// libFuzzer target for the MIDI file reader: no input may crash it, read out of bounds or
// leak; a refusal says why; what it keeps and hands a synthesiser reads again as a sound
// file with the same length and texts.
//
// Seeds: tests/fixtures/midi/ and the MIDI files of tests/fixtures/interchange/.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "midi/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const syllabeat::midi::MidiRead read = syllabeat::midi::readMidiFile(bytes);
    if (!read.file) {
        if (read.refusal.empty()) __builtin_trap();
        return 0;
    }
    const syllabeat::midi::MidiFile& file = *read.file;
    if (file.damage.empty() != file.warnings.empty()) __builtin_trap();
    const syllabeat::midi::MidiRead again = syllabeat::midi::readMidiFile(file.smf);
    if (!again.file || !again.file->damage.empty() || again.file->lastTick != file.lastTick ||
        again.file->texts.size() != file.texts.size())
        __builtin_trap();
    return 0;
}
