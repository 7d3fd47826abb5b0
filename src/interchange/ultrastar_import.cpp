// UltraStar TXT: #KEY:VALUE header lines, then notes ": start length pitch text" (also "*"
// golden, "F" freestyle, "R" and "G" rap), "- beat" line breaks and "E" at the end. A beat
// lasts 60000 / (BPM * 4) ms, counted from #GAP.
#include <cmath>
#include <cstdlib>
#include <optional>

#include "formats.h"
#include "lyrics/code_page.h"
#include "syllable_builder.h"

namespace syllabeat::interchange::detail {

namespace {

// A decimal with "." or "," as separator, as UltraStar files write BPM and GAP.
std::optional<double> parseNumber(std::string_view text) {
    std::string copy(trimSpaces(text));
    for (char& c : copy) {
        if (c == ',') {
            c = '.';
        }
    }
    if (copy.empty() || copy.size() > 40) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A whole number at `at`, after spaces; advances past it.
std::optional<long long> readInteger(std::string_view text, std::size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t start = at;
    long long value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 12) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (at == start || (at < text.size() && text[at] >= '0' && text[at] <= '9')) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Later than any song lasts (about four days): such a time is garbage.
constexpr double kLatestMs = 1e9;

bool isNoteType(char c) { return c == ':' || c == '*' || c == 'F' || c == 'R' || c == 'G'; }

class UltraStarReader {
public:
    // `utf8`: how the text is to be read; `declared`: the file said so itself.
    UltraStarReader(std::string_view text, bool utf8, bool declared, Warnings& warnings)
        : m_decoder(utf8, &warnings),
          m_warnings(warnings),
          m_lines(splitLines(text)),
          m_builder(warnings),
          m_declared(declared) {}

    Song song() {
        std::size_t i = 0;
        for (; i < m_lines.size(); ++i) {
            const std::string_view line = trimSpaces(m_lines[i]);
            if (line.empty()) {
                continue;
            }
            if (line[0] != '#') {
                break;
            }
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) {
                m_warnings.add(lineName(int(i + 1)) + ": \"" + std::string(line) +
                               "\" is not a #KEY:VALUE line; it was ignored.");
                continue;
            }
            const std::string key = lyrics::upperCase(trimSpaces(line.substr(1, colon - 1)));
            const std::string_view value = trimSpaces(line.substr(colon + 1));
            m_header.emplace_back(key, value, int(i + 1));
        }
        if (!m_decoder.utf8() && !m_declared) {
            m_warnings.add("The file is not UTF-8; it was read as Windows-1252.");
        }
        readHeader();
        readBody(i);
        if (m_builder.empty()) {
            throw ImportFailure{"The UltraStar file has no notes."};
        }
        m_song.syllables = m_builder.finish();
        return std::move(m_song);
    }

private:
    struct HeaderLine {
        HeaderLine(std::string k, std::string_view v, int n) : key(std::move(k)), value(v), lineNumber(n) {}
        std::string key;
        std::string_view value;
        int lineNumber;
    };

    void readHeader() {
        std::optional<double> bpm;
        std::string mp3;
        std::string audio;
        for (const HeaderLine& h : m_header) {
            const std::string where = lineName(h.lineNumber);
            if (h.key == "TITLE") {
                m_song.header.Songname = m_decoder.bytes(h.value, where);
            } else if (h.key == "ARTIST") {
                m_song.header.Author = m_decoder.bytes(h.value, where);
            } else if (h.key == "YEAR") {
                m_song.header.CYear = m_decoder.bytes(h.value, where);
            } else if (h.key == "CREATOR") {
                m_song.header.Writer = m_decoder.bytes(h.value, where);
            } else if (h.key == "MP3" || h.key == "AUDIO") {
                // A file name: kept as UTF-8 for the path.
                (h.key == "AUDIO" ? audio : mp3) = m_decoder.utf8() ? std::string(h.value) : lyrics::toUtf8(h.value);
            } else if (h.key == "BPM") {
                bpm = parseNumber(h.value);
                if (!bpm || *bpm <= 0) {
                    throw ImportFailure{where + ": the #BPM \"" + std::string(h.value) +
                                        "\" is not a positive number, so the notes cannot be timed."};
                }
            } else if (h.key == "GAP") {
                const std::optional<double> gap = parseNumber(h.value);
                if (!gap) {
                    throw ImportFailure{where + ": the #GAP \"" + std::string(h.value) +
                                        "\" is not a number of milliseconds, so the notes cannot be timed."};
                }
                m_gapMs = *gap;
            } else if (h.key == "RELATIVE") {
                m_relative = lyrics::upperCase(h.value) == "YES";
            }
        }
        if (!bpm) {
            throw ImportFailure{"The UltraStar file has no #BPM line, so its beats cannot be turned into times."};
        }
        m_msPerBeat = 60000.0 / (*bpm * 4.0);
        m_song.audio = audio.empty() ? mp3 : audio;
        m_song.header.Tag = tagForAudio(m_song.audio);
    }

    void readBody(std::size_t from) {
        bool secondSinger = false;
        bool warnedSecondSinger = false;
        for (std::size_t i = from; i < m_lines.size(); ++i) {
            const int lineNumber = int(i + 1);
            const std::string_view line = m_lines[i];
            const std::string_view trimmed = trimSpaces(line);
            if (trimmed.empty()) {
                continue;
            }
            const char type = trimmed[0];
            if (type == 'E') {
                return;
            }
            if (type == 'P') {
                const std::string_view singer = trimSpaces(trimmed.substr(1));
                secondSinger = singer != "1";
                continue;
            }
            if (secondSinger) {
                if (!warnedSecondSinger) {
                    m_warnings.add(lineName(lineNumber) + ": the duet's second part was left out.");
                    warnedSecondSinger = true;
                }
                continue;
            }
            if (type == '-') {
                readLineBreak(trimmed, lineNumber);
            } else if (isNoteType(type)) {
                readNote(line.substr(line.find(type)), lineNumber);
            } else {
                m_warnings.add(lineName(lineNumber) + ": \"" + std::string(trimmed) +
                               "\" is neither a note nor a line break; it was left out.");
            }
        }
        m_warnings.add("The file has no \"E\" line at its end; it may be cut off.");
    }

    void readLineBreak(std::string_view line, int lineNumber) {
        std::size_t at = 1;
        const std::optional<long long> first = readInteger(line, at);
        if (!first) {
            m_warnings.add(lineName(lineNumber) + ": the line break has no beat; it was kept.");
        }
        if (m_relative && first) {
            std::size_t second = at;
            const std::optional<long long> shift = readInteger(line, second);
            m_lineOffsetBeats += shift.value_or(*first);
        }
        m_builder.lineBreak();
    }

    void readNote(std::string_view line, int lineNumber) {
        std::size_t at = 1;
        const std::optional<long long> start = readInteger(line, at);
        const std::optional<long long> length = start ? readInteger(line, at) : std::nullopt;
        const std::optional<long long> pitch = length ? readInteger(line, at) : std::nullopt;
        if (!pitch) {
            m_warnings.add(lineName(lineNumber) + ": \"" + std::string(trimSpaces(line)) +
                           "\" is not \"type start length pitch text\"; the note was left out.");
            return;
        }
        if (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;  // the one separator; a second space is the text's own
        }
        std::string text = m_decoder.bytes(line.substr(at), lineName(lineNumber));
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
            text.pop_back();
        }
        const long long beat = *start + (m_relative ? m_lineOffsetBeats : 0);
        double ms = std::round(m_gapMs + double(beat) * m_msPerBeat);
        if (!std::isfinite(ms) || std::fabs(ms) > kLatestMs) {
            m_warnings.add(lineName(lineNumber) + ": the note at beat " + std::to_string(beat) +
                           " lies beyond any song's length; it was left out.");
            return;
        }
        if (ms < m_previousMs) {
            m_warnings.add(lineName(lineNumber) + ": the note at beat " + std::to_string(beat) +
                           " comes before the one ahead of it; its time was moved to " + describeTime(m_previousMs) +
                           ".");
            ms = m_previousMs;
        }
        if (ms < 0) {
            m_warnings.add(lineName(lineNumber) +
                           ": the note comes before the start of the song; it was moved to 00:00.00.");
            ms = 0;
        }
        m_previousMs = ms;
        m_builder.add(std::move(text), ms);
    }

    TextDecoder m_decoder;
    Warnings& m_warnings;
    std::vector<std::string_view> m_lines;
    std::vector<HeaderLine> m_header;
    Song m_song;
    SyllableBuilder m_builder;
    double m_gapMs = 0;
    double m_msPerBeat = 0;
    double m_previousMs = -1e300;
    bool m_declared;
    bool m_relative = false;
    long long m_lineOffsetBeats = 0;
};

struct TextToRead {
    std::string text;
    bool utf8 = false;
    bool declared = false;  // a byte-order mark or #ENCODING said how to read it
};

// The #ENCODING value and its line among the header lines, when there is one.
std::optional<std::pair<std::string_view, int>> declaredEncoding(std::string_view text) {
    const std::vector<std::string_view> lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = trimSpaces(lines[i]);
        if (line.empty()) continue;
        if (line[0] != '#') break;
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && lyrics::upperCase(trimSpaces(line.substr(1, colon - 1))) == "ENCODING") {
            return std::pair{trimSpaces(line.substr(colon + 1)), int(i + 1)};
        }
    }
    return std::nullopt;
}

// A byte-order mark decides first; then the encoding the file names. Windows-1252 and
// ISO-8859-1 are read as the code page's own bytes (files that say ISO-8859-1 are mostly
// Windows-1252, as web browsers also take them); any other encoding iconv knows is
// converted to UTF-8.
TextToRead textToRead(const FileText& file, Warnings& warnings) {
    if (file.mark != ByteOrderMark::None) {
        const bool utf8 = isValidUtf8(file.text);
        return {file.text, utf8, utf8};
    }
    const bool valid = isValidUtf8(file.text);
    const std::optional<std::pair<std::string_view, int>> declared = declaredEncoding(file.text);
    if (!declared) {
        return {file.text, valid, false};
    }
    const auto [value, lineNumber] = *declared;
    const std::string shown = isValidUtf8(value) ? std::string(value) : lyrics::toUtf8(value);
    const std::optional<std::string> name = iconvEncodingName(value);
    if (!name) {
        warnings.add(lineName(lineNumber) + ": the encoding \"" + shown +
                     "\" is not one this program knows; the file was read as " + (valid ? "UTF-8." : "Windows-1252."));
        return {file.text, valid, true};
    }
    if (*name == "UTF-8") {
        if (!valid) {
            warnings.add(lineName(lineNumber) +
                         ": the file says it is UTF-8, but it is not; it was read as Windows-1252.");
        }
        return {file.text, valid, true};
    }
    if (*name == "CP1252" || *name == "ISO-8859-1" || *name == "LATIN1") {
        return {file.text, false, true};
    }
    return {convertToUtf8(file.text, *name, shown), true, true};
}

}  // namespace

Song importUltraStar(const FileText& file, Warnings& warnings) {
    const TextToRead read = textToRead(file, warnings);
    return UltraStarReader(read.text, read.utf8, read.declared, warnings).song();
}

}  // namespace syllabeat::interchange::detail
