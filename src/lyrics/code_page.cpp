/*
 * Converts between the 8-bit code page of lyrics files and Unicode, and changes letter case within
 * that page. unicodeOf and byteOf are inverses that share one table for 0x80..0x9F; outside that
 * range a byte equals its code point. The text functions apply them character by character, with
 * decodeUtf8 and appendUtf8 for the UTF-8 side. fromUtf8 stops at the first character it cannot
 * store, while the case functions copy such characters through unchanged.
 */
#include "code_page.h"

#include <array>
#include <cstdio>

#include "utf8.h"

namespace syllabeat::lyrics {

namespace {

// Windows-1252's 0x80..0x9F; the five bytes it leaves unassigned map to the C1 control of
// the same value, so that no byte is lost.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

}  // namespace

bool isControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

char16_t unicodeOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

std::optional<unsigned char> byteOf(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    // The table searched backwards: U+2026 is found at index 5 and gives 0x85. U+0085 itself is
    // not in the table, so it has no byte, whereas U+0081 is there and gives 0x81.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::u32string toCodePoints(std::string_view bytes) {
    std::u32string points;
    points.reserve(bytes.size());
    for (const char c : bytes) points.push_back(unicodeOf(static_cast<unsigned char>(c)));
    return points;
}

std::string toUtf8(std::string_view bytes) {
    std::string out;
    // Only a guess that saves reallocations: an ASCII byte stays one byte, but é takes two and €
    // three.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        appendUtf8(out, unicodeOf(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string describeCharacter(char32_t codePoint) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    // Surrogates and values above 0x10FFFF have no UTF-8 form, and controls show nothing, so these
    // are named by code alone.
    if (isControlCharacter(codePoint) || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::string("the character ") + code;
    }
    std::string glyph;
    appendUtf8(glyph, codePoint);
    return "the character \"" + glyph + "\" (" + code + ")";
}

Result<std::string> fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const DecodedChar decoded = decodeUtf8(utf8, i);
        if (!decoded.valid) {
            // i counts from 0, the message from 1: a bad first byte is reported as byte 1.
            return Error{"The text is not valid UTF-8 (at byte " + std::to_string(i + 1) + ")."};
        }
        const std::optional<unsigned char> byte = byteOf(decoded.codePoint);
        if (!byte) {
            std::string message =
                describeCharacter(decoded.codePoint) + " cannot be stored in a lyrics file (Windows-1252 code page).";
            // Relies on both forms that describeCharacter returns beginning with a small "the".
            message[0] = 'T';  // a sentence of its own
            return Error{std::move(message)};
        }
        out.push_back(static_cast<char>(*byte));
        i += decoded.length;
    }
    return out;
}

namespace {

unsigned char upperByte(unsigned char b) {
    if (b >= 'a' && b <= 'z') {
        return static_cast<unsigned char>(b - 0x20);
    }
    // Without the exception ÷ (0xF7) would turn into × (0xD7). The range stops before 0xFF because
    // subtracting 0x20 there gives 0xDF, which is ß; ÿ has its own case below.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) {  // à..þ, not ÷
        return static_cast<unsigned char>(b - 0x20);
    }
    switch (b) {
    case 0x9A: return 0x8A;  // š Š
    case 0x9C: return 0x8C;  // œ Œ
    case 0x9E: return 0x8E;  // ž Ž
    case 0xFF: return 0x9F;  // ÿ Ÿ
    default: return b;       // ß, µ and ƒ have no capital in the code page
    }
}

unsigned char lowerByte(unsigned char b) {
    if (b >= 'A' && b <= 'Z') {
        return static_cast<unsigned char>(b + 0x20);
    }
    // Stops at 0xDE: 0xDF is ß, already a small letter, and adding 0x20 would make it ÿ.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) {  // À..Þ, not ×
        return static_cast<unsigned char>(b + 0x20);
    }
    switch (b) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return b;
    }
}

// Each character the code page holds through `change`, the others as they stand.
std::string changeCase(std::string_view utf8, unsigned char (*change)(unsigned char)) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const DecodedChar decoded = decodeUtf8(utf8, i);
        // A malformed sequence counts as having no byte, so it takes the same path as a character
        // outside the code page.
        const std::optional<unsigned char> byte = decoded.valid ? byteOf(decoded.codePoint) : std::nullopt;
        if (byte) {
            // The change works on the byte and the result goes back through the table: ÿ is 0xFF,
            // upperByte makes it 0x9F, and unicodeOf gives U+0178, Ÿ.
            appendUtf8(out, unicodeOf(change(*byte)));
        } else {
            out.append(utf8.substr(i, decoded.length));
        }
        // Malformed input advances by decoded.length too, so the loop relies on that length being
        // at least 1.
        i += decoded.length;
    }
    return out;
}

}  // namespace

bool fitsCodePage(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Skips decoding, since each code point below 0x80 has a byte. Empty text fits as well.
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {  // most lyrics are mostly ASCII
            ++i;
            continue;
        }
        const DecodedChar decoded = decodeUtf8(utf8, i);
        if (!decoded.valid || !byteOf(decoded.codePoint)) return false;
        i += decoded.length;
    }
    return true;
}

std::string upperCase(std::string_view utf8) { return changeCase(utf8, upperByte); }

std::string lowerCase(std::string_view utf8) { return changeCase(utf8, lowerByte); }

}  // namespace syllabeat::lyrics
