#include "import_support.h"

#include <cmath>
#include <cstdio>

#include "lyrics/code_page.h"
#include "lyrics/syllable_table.h"
#include "lyrics/utf8.h"
#include "text_encoding.h"

namespace syllabeat::interchange::detail {

void Warnings::add(std::string message) {
    if (m_kept.size() < kMaxKept) {
        m_kept.push_back(std::move(message));
    } else {
        ++m_dropped;
    }
}

std::vector<std::string> Warnings::take() {
    std::vector<std::string> out = std::move(m_kept);
    if (m_dropped > 0) {
        out.push_back("... and " + std::to_string(m_dropped) + " more problems like these.");
    }
    m_kept.clear();
    m_dropped = 0;
    return out;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const lyrics::DecodedChar decoded = lyrics::decodeUtf8(text, i);
        if (!decoded.valid) {
            return false;
        }
        i += decoded.length;
    }
    return true;
}

bool hasNonAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return true;
        }
    }
    return false;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::string_view trimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string TextDecoder::text(std::string_view piece, const std::string& where) const {
    if (m_utf8) {
        if (!isValidUtf8(piece)) {
            throw ImportFailure{where + ": the text is not valid UTF-8; nothing was imported."};
        }
        return std::string(piece);
    }
    if (m_codePage.empty() || isWindows1252(m_codePage)) {
        return lyrics::toUtf8(piece);
    }
    std::optional<std::string> converted = convertPiece(piece, m_codePage);
    if (!converted) {
        throw ImportFailure{where + ": the bytes are no text in the encoding " + m_codePage +
                            "; nothing was imported. Import the file again naming the encoding it was written in."};
    }
    return std::move(converted).value();
}

bool isWindows1252(const std::string& iconvName) {
    return iconvName == "CP1252" || iconvName == "ISO-8859-1" || iconvName == "LATIN1";
}

std::string lineName(int lineNumber) { return "Line " + std::to_string(lineNumber); }

std::string keptFirstSyllables(std::size_t syllablesInFile) {
    const std::string kept = std::to_string(lyrics::kMaxRecords);
    return "The file holds " + std::to_string(syllablesInFile) + " syllables; a lyrics file holds at most " + kept +
           ", so the first " + kept + " were kept.";
}

std::string describeTime(double timeMs) {
    const long long cs = std::llround(timeMs / 10.0);
    const bool negative = cs < 0;
    const long long a = negative ? -cs : cs;
    char text[48];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld.%02lld", negative ? "-" : "", a / 6000, (a / 100) % 60, a % 100);
    return text;
}

}  // namespace syllabeat::interchange::detail
