#include "midi_encoding.h"

#include "interchange/format.h"

namespace syllabeat::editor {

const std::vector<MidiEncoding>& midiEncodings() {
    static const std::vector<MidiEncoding> encodings = {
        {"Windows-1252 (Western)", "CP1252"},   {"Shift-JIS (Japanese)", "SHIFT-JIS"},
        {"Windows-1251 (Cyrillic)", "CP1251"},  {"GB18030 (Chinese)", "GB18030"},
        {"Big5 (Traditional Chinese)", "BIG5"}, {"EUC-KR (Korean)", "EUC-KR"},
    };
    return encodings;
}

bool asksForEncoding(const std::string& path, const interchange::Song& song) {
    return song.eightBitText && interchange::formatFromExtension(path) == interchange::Format::Midi;
}

interchange::ImportOptions withEncoding(interchange::ImportOptions options, int index) {
    const std::vector<MidiEncoding>& encodings = midiEncodings();
    options.encoding = index > 0 && index < static_cast<int>(encodings.size())
                           ? std::optional<std::string>(encodings[static_cast<std::size_t>(index)].iconvName)
                           : std::nullopt;
    return options;
}

lyrics::Result<interchange::Song> readInEncoding(const std::string& path, const interchange::ImportOptions& options,
                                                 int index) {
    return interchange::importFile(path, interchange::Format::Unknown, withEncoding(options, index));
}

std::string firstLine(const lyrics::Result<interchange::Song>& read) {
    if (!read) return read.error();
    std::string line;
    for (const interchange::Syllable& syllable : read->syllables) {
        const std::size_t end = syllable.text.find_first_of("\r\n");
        line += syllable.text.substr(0, end);
        if (end != std::string::npos) break;
    }
    return line;
}

}  // namespace syllabeat::editor
