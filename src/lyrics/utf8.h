#pragma once
// Strict UTF-8 decoding and encoding, for the core and for code that converts names and
// texts at its edge.

#include <cstddef>
#include <string>
#include <string_view>

namespace syllabeat::lyrics {

struct DecodedChar {
    char32_t codePoint = 0;
    std::size_t length = 1;  // bytes taken; 1 for a malformed byte
    bool valid = false;
};

// Strict decoding of the character starting at `at` (which must be < text.size()):
// overlong forms, surrogates, values above U+10FFFF and cut-off sequences are malformed.
DecodedChar decodeUtf8(std::string_view text, std::size_t at);

void appendUtf8(std::string& out, char32_t codePoint);

// The offset of the first byte that does not start a well-formed character, or npos.
std::size_t firstMalformedUtf8(std::string_view text);

// The code points of UTF-8 text; a malformed byte stands for U+FFFD.
std::u32string codePointsOf(std::string_view utf8);

}  // namespace syllabeat::lyrics
