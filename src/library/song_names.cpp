#include "library/song_names.h"

namespace syllabeat::library {

namespace {

constexpr std::string_view kSeparator = " - ";

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '_')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '_')) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool isDiscCode(std::string_view text) {
    // Letters for the label, then the disc and track numbers, with - _ . or a space between
    // them: at least four digits in all, so that "Take 5" or "U2" stay titles and artists.
    if (text.empty() || text.size() > 20) return false;
    int digits = 0;
    bool seenDigit = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (isDigit(c)) {
            ++digits;
            seenDigit = true;
        } else if (isLetter(c)) {
            // Letters lead (the label); after the numbers one letter may end a track code.
            if (seenDigit && k + 1 != text.size()) return false;
        } else if (c == '-' || c == '_' || c == '.') {
            if (!seenDigit && k > 0 && isLetter(text[k - 1]) && k + 1 < text.size() && isLetter(text[k + 1]))
                return false;
        } else {
            return false;
        }
    }
    return digits >= 4;
}

NamedSong songFromFileName(std::string_view stem) {
    std::string_view rest = trimmed(stem);
    std::size_t cut = rest.find(kSeparator);
    if (cut != std::string_view::npos && isDiscCode(trimmed(rest.substr(0, cut)))) {
        rest = trimmed(rest.substr(cut + kSeparator.size()));
        cut = rest.find(kSeparator);
    }
    if (cut == std::string_view::npos) return {"", std::string(rest)};
    const std::string_view artist = trimmed(rest.substr(0, cut));
    const std::string_view title = trimmed(rest.substr(cut + kSeparator.size()));
    if (title.empty()) return {"", std::string(artist)};
    if (artist.empty()) return {"", std::string(title)};
    return {std::string(artist), std::string(title)};
}

}  // namespace syllabeat::library
