#include "utf8.h"

namespace syllabeat::lyrics {

DecodedChar decodeUtf8(std::string_view text, std::size_t at) {
    // char may be signed, so bytes are made unsigned before they are compared or shifted.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    DecodedChar result;
    result.codePoint = lead;
    if (lead < 0x80) {
        result.valid = true;
        return result;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    char32_t cp = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only values beyond
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        cp = lead & 0x07;
    } else {
        return result;  // a continuation byte or an impossible lead
    }
    if (text.size() - at < length) {
        return result;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            return result;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms that the lead byte lets through: E0 80 80 decodes to 0,
    // below 0x800.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return result;
    }
    result.codePoint = cp;
    result.length = length;
    result.valid = true;
    return result;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::size_t firstMalformedUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const DecodedChar decoded = decodeUtf8(text, i);
        if (!decoded.valid) return i;
        i += decoded.length;
    }
    return std::string_view::npos;
}

std::u32string codePointsOf(std::string_view utf8) {
    std::u32string points;
    points.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const DecodedChar decoded = decodeUtf8(utf8, i);
        points.push_back(decoded.valid ? decoded.codePoint : U'\uFFFD');
        i += decoded.length;
    }
    return points;
}

}  // namespace syllabeat::lyrics
