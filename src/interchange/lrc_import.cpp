// LRC, line-timed and enhanced: [mm:ss.xx] starts a line, <mm:ss.xx> a syllable within it.
#include <algorithm>
#include <optional>

#include "formats.h"
#include "lrc_time.h"
#include "lyrics/code_page.h"
#include "syllable_builder.h"

namespace syllabeat::interchange::detail {

namespace {

struct Word {
    std::optional<long long> timeMs;  // nothing: the line's own time
    std::string text;                 // UTF-8
};

struct Entry {
    long long timeMs = 0;
    std::size_t order = 0;
    int lineNumber = 0;
    bool blank = false;     // an empty line: a paragraph break
    std::size_t words = 0;  // index into the words of the lines, shared by repeated line tags
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::optional<long long> parseOffset(std::string_view text) {
    text = trimSpaces(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    long long value = 0;
    for (const char c : text) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

class LrcReader {
public:
    // `utf8`: the text is UTF-8; else it is Windows-1252 bytes.
    LrcReader(std::string_view text, bool utf8, Warnings& warnings) : m_decoder(utf8), m_warnings(warnings) {
        const std::vector<std::string_view> lines = splitLines(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            readLine(lines[i], static_cast<int>(i + 1));
        }
    }

    Song song() {
        if (std::none_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.blank; })) {
            throw ImportFailure{"The file holds no timed lyrics lines."};
        }
        if (m_outOfOrder) {
            m_warnings.add("The lines were not in time order; they were sorted by time.");
        }
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const Entry& a, const Entry& b) { return a.timeMs < b.timeMs; });
        SyllableBuilder builder(m_warnings);
        long long previous = 0;
        bool clampedToZero = false;
        for (const Entry& entry : m_entries) {
            if (entry.blank) {
                builder.paragraphBreak();
                continue;
            }
            for (const Word& word : m_lineWords[entry.words]) {
                long long ms = word.timeMs.value_or(entry.timeMs) - m_offsetMs;
                if (ms < 0) {
                    ms = 0;
                    clampedToZero = true;
                }
                if (ms < previous) {
                    m_warnings.add(lineName(entry.lineNumber) + ": the time " + describeTime(double(ms)) +
                                   " comes before the one ahead of it; it was moved to " +
                                   describeTime(double(previous)) + ".");
                    ms = previous;
                }
                previous = ms;
                builder.add(word.text, double(ms));
            }
            builder.lineBreak();
        }
        if (clampedToZero) {
            m_warnings.add("The offset put some times before the start of the song; they were moved to 00:00.00.");
        }
        m_song.syllables = builder.finish();
        return std::move(m_song);
    }

private:
    void readLine(std::string_view raw, int lineNumber) {
        const std::string_view line = trimSpaces(raw);
        if (line.empty()) {
            if (m_lastTimed) {
                m_entries.push_back(Entry{*m_lastTimed, m_entries.size(), lineNumber, true, 0});
            }
            return;
        }
        std::vector<long long> lineTimes;
        bool idTag = false;
        std::size_t at = 0;
        while (at < line.size() && line[at] == '[') {
            const std::size_t close = line.find(']', at);
            if (close == std::string_view::npos) {
                break;
            }
            const std::string_view inside = line.substr(at + 1, close - at - 1);
            if (const std::optional<long long> t = parseLrcTime(trimSpaces(inside))) {
                lineTimes.push_back(*t);
                at = close + 1;
                continue;
            }
            const std::size_t colon = inside.find(':');
            if (lineTimes.empty() && colon != std::string_view::npos && colon > 0 && isLetter(inside[0])) {
                readIdTag(inside.substr(0, colon), inside.substr(colon + 1), lineNumber);
                idTag = true;
                at = close + 1;
                continue;
            }
            if (!trimSpaces(inside).empty() && isDigit(trimSpaces(inside)[0])) {
                m_warnings.add(lineName(lineNumber) + ": \"[" + std::string(inside) +
                               "]\" is not a time tag; the line was left out.");
                return;
            }
            break;  // the text itself starts with a bracket
        }
        if (lineTimes.empty()) {
            if (!idTag) {
                m_warnings.add(lineName(lineNumber) + " has no time tag; it was left out.");
            }
            return;
        }
        bool wordTags = false;
        std::vector<Word> words = readWords(line.substr(at), lineNumber, wordTags);
        if (m_lastTimed && lineTimes.front() < *m_lastTimed) {
            m_outOfOrder = true;
        }
        m_lastTimed = lineTimes.front();
        if (wordTags && lineTimes.size() > 1) {
            m_warnings.add(lineName(lineNumber) +
                           " has word times and more than one line time; only the first line time was used.");
            lineTimes.resize(1);
        }
        const bool blank = words.empty();
        m_lineWords.push_back(std::move(words));
        for (const long long t : lineTimes) {
            m_entries.push_back(Entry{t, m_entries.size(), lineNumber, blank, m_lineWords.size() - 1});
        }
    }

    void readIdTag(std::string_view key, std::string_view value, int lineNumber) {
        const std::string lower = lyrics::lowerCase(trimSpaces(key));
        value = trimSpaces(value);
        if (lower == "ti") {
            m_song.header.Songname = m_decoder.text(value, lineName(lineNumber));
        } else if (lower == "ar") {
            m_song.header.Author = m_decoder.text(value, lineName(lineNumber));
        } else if (lower == "by") {
            m_song.header.Writer = m_decoder.text(value, lineName(lineNumber));
        } else if (lower == "offset") {
            if (const std::optional<long long> offset = parseOffset(value)) {
                m_offsetMs = *offset;
            } else {
                m_warnings.add(lineName(lineNumber) + ": the offset \"" + std::string(value) +
                               "\" is not a whole number of milliseconds; it was ignored.");
            }
        }
    }

    std::vector<Word> readWords(std::string_view rest, int lineNumber, bool& wordTags) {
        std::vector<Word> words;
        std::string pending;
        std::optional<long long> pendingTime;
        auto flush = [&] {
            if (!pending.empty()) {
                words.push_back(Word{pendingTime, m_decoder.text(pending, lineName(lineNumber))});
            }
            pending.clear();
        };
        std::size_t at = 0;
        while (at < rest.size()) {
            if (rest[at] == '<') {
                const std::size_t close = rest.find('>', at);
                if (close != std::string_view::npos) {
                    const std::string_view inside = trimSpaces(rest.substr(at + 1, close - at - 1));
                    if (const std::optional<long long> t = parseLrcTime(inside)) {
                        flush();
                        pendingTime = *t;
                        wordTags = true;
                        at = close + 1;
                        continue;
                    }
                    if (!inside.empty() && isDigit(inside[0])) {
                        m_warnings.add(lineName(lineNumber) + ": \"<" + std::string(inside) +
                                       ">\" is not a time tag; it was left out.");
                        at = close + 1;
                        continue;
                    }
                }
            }
            pending.push_back(rest[at]);
            ++at;
        }
        flush();
        return words;
    }

    TextDecoder m_decoder;
    Warnings& m_warnings;
    Song m_song;
    std::vector<Entry> m_entries;
    std::vector<std::vector<Word>> m_lineWords;
    std::optional<long long> m_lastTimed;
    long long m_offsetMs = 0;
    bool m_outOfOrder = false;
};

}  // namespace

Song importLrc(const FileText& file, const std::optional<std::string>& encoding, Warnings& warnings) {
    const std::string_view text = file.text();
    if (isValidUtf8(text)) {
        return LrcReader(text, true, warnings).song();
    }
    // Converted whole, not piece by piece: in Shift-JIS and Big5 a character's second byte may
    // be "[" or "]".
    if (file.mark == ByteOrderMark::None && encoding && !isWindows1252(*encoding)) {
        const std::string converted = convertToUtf8(text, *encoding, *encoding, NamedBy::User);
        warnings.add("The file is not UTF-8; it was read as " + *encoding + ".");
        Song song = LrcReader(converted, true, warnings).song();
        song.eightBitText = true;
        return song;
    }
    warnings.add("The file is not UTF-8; it was read as Windows-1252.");
    Song song = LrcReader(text, false, warnings).song();
    song.eightBitText = file.mark == ByteOrderMark::None;
    return song;
}

}  // namespace syllabeat::interchange::detail
