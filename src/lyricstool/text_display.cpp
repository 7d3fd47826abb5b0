#include "text_display.h"

#include <cstdio>

#include "lyrics/code_page.h"

namespace syllabeat::lyricstool {

namespace {

bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string Displayed(std::string_view bytes)
{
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
        if (IsControl(lyrics::UnicodeOf(byte))) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += lyrics::ToUtf8(std::string_view(&c, 1));
        }
    }
    return out;
}

}  // namespace syllabeat::lyricstool
