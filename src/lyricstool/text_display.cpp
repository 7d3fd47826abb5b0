#include "text_display.h"

#include <cstdio>

#include "lyrics/code_page.h"
#include "lyrics/utf8.h"

namespace syllabeat::lyricstool {

std::string displayed(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char c = utf8[i];
        switch (c) {
        case '\r':
            out += "\\r";
            ++i;
            continue;
        case '\n':
            out += "\\n";
            ++i;
            continue;
        case '\t':
            out += "\\t";
            ++i;
            continue;
        case '\\':
            out += "\\\\";
            ++i;
            continue;
        default: break;
        }
        const lyrics::DecodedChar decoded = lyrics::decodeUtf8(utf8, i);
        if (!decoded.valid || lyrics::isControlCharacter(decoded.codePoint)) {
            // A control character by its code (U+0080..U+009F as the code page's byte, how a
            // Windows-1252 file holds it); a byte that is no character by its value.
            const std::optional<unsigned char> byte =
                decoded.valid ? lyrics::byteOf(decoded.codePoint) : static_cast<unsigned char>(c);
            char escaped[16];
            if (byte) {
                std::snprintf(escaped, sizeof escaped, "\\x%02X", *byte);
            } else {
                std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(decoded.codePoint));
            }
            out += escaped;
        } else {
            out.append(utf8.substr(i, decoded.length));
        }
        i += decoded.length;
    }
    return out;
}

}  // namespace syllabeat::lyricstool
