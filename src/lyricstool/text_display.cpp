#include "text_display.h"

#include <cstdio>

#include "lyrics/code_page.h"
#include "lyrics/utf8.h"

namespace syllabeat::lyricstool {

std::string displayed(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 8);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\r': out += "\\r"; continue;
        case '\n': out += "\\n"; continue;
        case '\t': out += "\\t"; continue;
        case '\\': out += "\\\\"; continue;
        default: break;
        }
        const char16_t unicode = lyrics::unicodeOf(byte);
        if (lyrics::isControlCharacter(unicode)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            lyrics::appendUtf8(out, unicode);
        }
    }
    return out;
}

}  // namespace syllabeat::lyricstool
