#include "syllable_builder.h"

namespace syllabeat::interchange::detail {

namespace {

constexpr std::size_t kMaxTextBytes = 64u << 20;

bool isSpace(char c) { return c == ' ' || c == '\t'; }

void trimTrailingSpaces(std::string& text) {
    while (!text.empty() && isSpace(text.back())) {
        text.pop_back();
    }
}

}  // namespace

void SyllableBuilder::add(std::string text, double timeMs, int part) {
    if (m_syllables.size() >= static_cast<std::size_t>(lyrics::kMaxRecords)) {
        ++m_dropped;
        return;
    }
    m_bytes += text.size();
    if (m_bytes > kMaxTextBytes) {
        throw ImportFailure{"The lyrics are longer than " + std::to_string(kMaxTextBytes >> 20) +
                            " MB of text; this is not a song's lyrics."};
    }
    std::size_t leading = 0;
    while (leading < text.size() && isSpace(text[leading])) {
        ++leading;
    }
    if (leading > 0) {
        std::string* before = m_lineOpen ? &m_syllables.back().text : nullptr;
        if (before != nullptr && (before->empty() || !isSpace(before->back()))) {
            before->push_back(' ');
        }
        text.erase(0, leading);
    }
    if (text.empty() && leading > 0) {
        return;
    }
    m_syllables.push_back(timedSyllable(std::move(text), timeMs));
    m_parts.push_back(part);
    m_lineOpen = true;
}

void SyllableBuilder::lineBreak() {
    if (!m_lineOpen) {
        return;
    }
    std::string& text = m_syllables.back().text;
    trimTrailingSpaces(text);
    text += "\r\n";
    m_lineOpen = false;
}

void SyllableBuilder::paragraphBreak() {
    lineBreak();
    if (m_syllables.empty()) {
        return;
    }
    std::string& text = m_syllables.back().text;
    if (!text.ends_with("\r\n\r\n")) {
        text += "\r\n";
    }
}

std::vector<Syllable> SyllableBuilder::finish() {
    if (m_dropped > 0) {
        m_warnings.add(keptFirstSyllables(m_syllables.size() + m_dropped));
    }
    lineBreak();
    if (!m_syllables.empty()) {
        // A paragraph break after the last line has nothing to separate.
        std::string& text = m_syllables.back().text;
        while (text.ends_with("\r\n\r\n")) {
            text.erase(text.size() - 2);
        }
    }
    m_lineOpen = false;
    return std::move(m_syllables);
}

}  // namespace syllabeat::interchange::detail
