// UltraStar TXT: #KEY:VALUE header lines, then notes ": start length pitch text" (also "*"
// golden, "F" freestyle, "R" and "G" rap), "- beat" line breaks and "E" at the end. A beat
// lasts 60000 / (BPM * 4) ms, counted from #GAP.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <queue>
#include <utility>

#include "formats.h"
#include "interchange/interchange.h"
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

// The part of a line both singers of a duet sing alike.
constexpr int kBothParts = 0;

bool isNoteType(char c) { return c == ':' || c == '*' || c == 'F' || c == 'R' || c == 'G'; }

class UltraStarReader {
public:
    // `utf8`: how the text is to be read; `declared`: the file said so itself.
    // `part`: which singer of a duet (kAllParts: every one), unset: the first, with a warning.
    UltraStarReader(std::string_view text, bool utf8, bool declared, std::optional<int> part, Warnings& warnings)
        : m_decoder(utf8),
          m_warnings(warnings),
          m_lines(splitLines(text)),
          m_builder(warnings),
          m_declared(declared),
          m_choice(part) {}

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
        buildSyllables(chosenEvents());
        if (m_builder.empty()) {
            throw ImportFailure{"The UltraStar file has no notes."};
        }
        m_song.syllables = m_builder.finish();
        if (m_merged) m_song.syllableParts = m_builder.takeParts();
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
                m_song.header.Songname = m_decoder.text(h.value, where);
            } else if (h.key == "ARTIST") {
                m_song.header.Author = m_decoder.text(h.value, where);
            } else if (h.key == "YEAR") {
                m_song.header.CYear = m_decoder.text(h.value, where);
            } else if (h.key == "CREATOR") {
                m_song.header.Writer = m_decoder.text(h.value, where);
            } else if (h.key == "MP3" || h.key == "AUDIO") {
                // A file name: kept as UTF-8 for the path.
                (h.key == "AUDIO" ? audio : mp3) = m_decoder.text(h.value, where);
            } else if (h.key == "VOCALS" || h.key == "INSTRUMENTAL") {
                (h.key == "VOCALS" ? m_song.vocals : m_song.instrumental) = m_decoder.text(h.value, where);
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

    // A note as the file times it, or a line break (no text, no time).
    struct Event {
        bool lineBreak = false;
        double ms = 0;
        long long beat = 0;
        std::string text;
        int lineNumber = 0;
        int part = 0;  // of every part merged: the singer's, kBothParts for a line both sing
    };
    using Events = std::vector<Event>;

    void readBody(std::size_t from) {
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
            if (type == 'P' && readPart(trimmed, lineNumber)) {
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

    // "P1", "P 2": the notes that follow are that singer's part of a duet.
    bool readPart(std::string_view line, int lineNumber) {
        std::size_t at = 1;
        const std::optional<long long> part = readInteger(line, at);
        if (!part || at != line.size()) {
            return false;
        }
        if (*part < 1 || *part > 9) {
            m_warnings.add(lineName(lineNumber) + ": a duet has parts 1 to 9, not " + std::to_string(*part) +
                           "; the notes that follow were taken as part " + std::to_string(m_part) + "'s.");
            return true;
        }
        m_part = int(*part);
        return true;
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
            m_lineOffsetBeats[m_part] += shift.value_or(*first);
        }
        m_parts[m_part].push_back(Event{true, 0, 0, {}, lineNumber});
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
        std::string text = m_decoder.text(line.substr(at), lineName(lineNumber));
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
            text.pop_back();
        }
        const long long beat = *start + (m_relative ? m_lineOffsetBeats[m_part] : 0);
        const double ms = std::round(m_gapMs + double(beat) * m_msPerBeat);
        if (!std::isfinite(ms) || std::fabs(ms) > kLatestMs) {
            m_warnings.add(lineName(lineNumber) + ": the note at beat " + std::to_string(beat) +
                           " lies beyond any song's length; it was left out.");
            return;
        }
        m_parts[m_part].push_back(Event{false, ms, beat, std::move(text), lineNumber});
    }

    std::string partNames() const {
        std::string names;
        std::size_t k = 0;
        for (const auto& [part, events] : m_parts) {
            names += (k == 0 ? "" : k + 1 == m_parts.size() ? " and " : ", ") + std::to_string(part);
            ++k;
        }
        return names;
    }

    // The events of the part chosen, or of every part merged in time order.
    Events chosenEvents() {
        // A file whose notes all belong to one part (with or without a "P" line) is no duet.
        if (m_parts.size() <= 1) {
            const int only = m_parts.empty() ? 1 : m_parts.begin()->first;
            if (m_choice && *m_choice != kAllParts && *m_choice != 1 && *m_choice != only) {
                throw ImportFailure{"The file is not a duet; it has no part " + std::to_string(*m_choice) + "."};
            }
            return m_parts.empty() ? Events{} : std::move(m_parts.begin()->second);
        }
        for (const auto& [part, events] : m_parts) {
            m_song.parts.push_back(part);
        }
        if (m_choice && *m_choice == kAllParts) {
            return mergedParts();
        }
        const int part = m_choice.value_or(m_parts.begin()->first);
        const auto found = m_parts.find(part);
        if (found == m_parts.end()) {
            throw ImportFailure{"The duet has no part " + std::to_string(part) + "; its parts are " + partNames() +
                                "."};
        }
        if (!m_choice) {
            m_warnings.add("The file is a duet (parts " + partNames() + "); only part " + std::to_string(part) +
                           " was imported.");
        }
        return std::move(found->second);
    }

    // Every part's lines in time order, each note marked with its part. A line both singers
    // sing alike, the same notes at the same beats, is taken once, for both (part 0). Lines
    // follow their first notes' times (the lower part first on a tie); where a line starts
    // before the one ahead of it ends, their notes are taken in time order and a new line
    // begins wherever the singer changes, so that every note keeps its own time and the
    // highlight, which follows the text, follows the song.
    Events mergedParts() {
        struct Line {
            Events notes;
            int part;
        };
        std::vector<Line> lines;
        for (auto& [part, events] : m_parts) {
            Line line{{}, part};
            for (Event& e : events) {
                if (e.lineBreak) {
                    if (!line.notes.empty()) lines.push_back(std::move(line));
                    line = Line{{}, part};
                } else {
                    line.notes.push_back(std::move(e));
                }
            }
            if (!line.notes.empty()) lines.push_back(std::move(line));
        }
        std::stable_sort(lines.begin(), lines.end(),
                         [](const Line& a, const Line& b) { return a.notes.front().ms < b.notes.front().ms; });
        auto sameNotes = [](const Events& a, const Events& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                              [](const Event& x, const Event& y) { return x.beat == y.beat && x.text == y.text; });
        };
        std::vector<Line> kept;
        for (Line& line : lines) {
            if (!kept.empty() && sameNotes(kept.back().notes, line.notes)) {
                kept.back().part = kBothParts;
                continue;
            }
            kept.push_back(std::move(line));
        }
        // The next note of each line, earliest first; a line's own notes keep their order.
        using Next = std::pair<double, std::size_t>;  // time, line
        std::priority_queue<Next, std::vector<Next>, std::greater<>> due;
        std::vector<std::size_t> taken(kept.size(), 0);
        for (std::size_t l = 0; l < kept.size(); ++l) due.emplace(kept[l].notes.front().ms, l);
        Events merged;
        std::optional<std::size_t> previous;
        while (!due.empty()) {
            const std::size_t l = due.top().second;
            due.pop();
            Event& e = kept[l].notes[taken[l]++];
            if (previous && *previous != l) merged.push_back(Event{true, 0, 0, {}, e.lineNumber});
            e.part = kept[l].part;
            merged.push_back(std::move(e));
            previous = l;
            if (taken[l] < kept[l].notes.size()) due.emplace(kept[l].notes[taken[l]].ms, l);
        }
        m_merged = true;
        return merged;
    }

    // The events as syllables; no time comes before the one ahead of it or before the start.
    void buildSyllables(Events events) {
        for (Event& e : events) {
            if (e.lineBreak) {
                m_builder.lineBreak();
                continue;
            }
            double ms = e.ms;
            if (ms < m_previousMs) {
                m_warnings.add(lineName(e.lineNumber) + ": the note at beat " + std::to_string(e.beat) +
                               " comes before the one ahead of it; its time was moved to " +
                               describeTime(m_previousMs) + ".");
                ms = m_previousMs;
            }
            if (ms < 0) {
                m_warnings.add(lineName(e.lineNumber) +
                               ": the note comes before the start of the song; it was moved to 00:00.00.");
                ms = 0;
            }
            m_previousMs = ms;
            m_builder.add(std::move(e.text), ms, e.part);
        }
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
    std::optional<int> m_choice;
    bool m_relative = false;
    std::map<int, long long> m_lineOffsetBeats;  // by part: relative files count each part's lines
    std::map<int, Events> m_parts;               // by part; a song for one singer is part 1
    int m_part = 1;
    bool m_merged = false;  // every part of a duet was taken
};

struct TextToRead {
    std::string_view given;  // the file's text, when it is read as it stands
    std::string converted;   // else: its text converted to UTF-8
    bool isConverted = false;
    bool utf8 = false;
    bool declared = false;  // a byte-order mark or #ENCODING said how to read it
    std::string_view text() const { return isConverted ? std::string_view(converted) : given; }
};

// The #ENCODING value and its line among the header lines, when there is one.
std::optional<std::pair<std::string_view, int>> declaredEncoding(std::string_view text) {
    int lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimSpaces(text.substr(at, end - at));
        ++lineNumber;
        at = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
        if (line.empty()) continue;
        if (line[0] != '#') break;
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && lyrics::upperCase(trimSpaces(line.substr(1, colon - 1))) == "ENCODING") {
            return std::pair{trimSpaces(line.substr(colon + 1)), lineNumber};
        }
    }
    return std::nullopt;
}

// A byte-order mark decides first; then the encoding the file names. Windows-1252 and
// ISO-8859-1 are read as the code page's own bytes (files that say ISO-8859-1 are mostly
// Windows-1252, as web browsers also take them); any other encoding iconv knows is
// converted to UTF-8.
// An encoding the import names wins over the file's own for text that is not UTF-8: the
// user names one when the file's reads wrong.
TextToRead textToRead(const FileText& file, const std::optional<std::string>& encoding, Warnings& warnings) {
    const std::string_view text = file.text();
    const bool valid = isValidUtf8(text);
    if (file.mark != ByteOrderMark::None) {
        return {text, {}, false, valid, valid};
    }
    const std::optional<std::pair<std::string_view, int>> declared = declaredEncoding(text);
    if (!valid && encoding) {
        if (declared) {
            const std::string shown =
                isValidUtf8(declared->first) ? std::string(declared->first) : lyrics::toUtf8(declared->first);
            warnings.add(lineName(declared->second) + ": the file names the encoding \"" + shown +
                         "\"; it was read as " + *encoding + " as the import asked.");
        } else {
            warnings.add("The file is not UTF-8; it was read as " + *encoding + ".");
        }
        if (isWindows1252(*encoding)) {
            return {text, {}, false, false, true};
        }
        return {{}, convertToUtf8(text, *encoding, *encoding, NamedBy::User), true, true, true};
    }
    if (!declared) {
        return {text, {}, false, valid, false};
    }
    const auto [value, lineNumber] = *declared;
    const std::string shown = isValidUtf8(value) ? std::string(value) : lyrics::toUtf8(value);
    const std::optional<std::string> name = iconvEncodingName(value);
    if (!name) {
        warnings.add(lineName(lineNumber) + ": the encoding \"" + shown +
                     "\" is not one this program knows; the file was read as " + (valid ? "UTF-8." : "Windows-1252."));
        return {text, {}, false, valid, true};
    }
    if (*name == "UTF-8") {
        if (!valid) {
            warnings.add(lineName(lineNumber) +
                         ": the file says it is UTF-8, but it is not; it was read as Windows-1252.");
        }
        return {text, {}, false, valid, true};
    }
    if (isWindows1252(*name)) {
        return {text, {}, false, false, true};
    }
    return {{}, convertToUtf8(text, *name, shown), true, true, true};
}

}  // namespace

Song importUltraStar(const FileText& file, const ImportOptions& options, Warnings& warnings) {
    const TextToRead read = textToRead(file, options.encoding, warnings);
    Song song = UltraStarReader(read.text(), read.utf8, read.declared, options.part, warnings).song();
    song.eightBitText = file.mark == ByteOrderMark::None && !isValidUtf8(file.text());
    return song;
}

}  // namespace syllabeat::interchange::detail
