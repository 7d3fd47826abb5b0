#pragma once
// The 8-bit code page of lyrics files: Windows-1252 with all 256 byte values mapped one to
// one to Unicode (the five unassigned bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D map to the C1
// controls of the same value), so that every file round-trips byte for byte.

#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace syllabeat::lyrics {

// Every byte has a character, always in the Basic Multilingual Plane.
char16_t unicodeOf(unsigned char byte);
// The byte for a character, or nothing when the code page cannot hold it.
std::optional<unsigned char> byteOf(char32_t codePoint);

// 8-bit text to UTF-8; never fails.
std::string toUtf8(std::string_view bytes);
// 8-bit text as its characters' code points, one for each byte (8-bit file bytes only:
// the core's texts are UTF-8, see codePointsOf in utf8.h).
std::u32string toCodePoints(std::string_view bytes);
// UTF-8 to 8-bit text. Fails on malformed UTF-8 and on the first character the code page
// cannot hold; the message names that character, e.g.: The character "日" (U+65E5) cannot
// be stored in a lyrics file (Windows-1252 code page).
Result<std::string> fromUtf8(std::string_view utf8);
// How the refusal names one character, for callers that convert themselves:
// the character "日" (U+65E5), or the character U+0011 for a control character.
std::string describeCharacter(char32_t codePoint);
// A C0 or C1 control character or DEL: nothing a person can see, so it is named by its code.
bool isControlCharacter(char32_t codePoint);

// Whether every character of the UTF-8 text has a byte in the code page (false for
// malformed UTF-8), so that it can be stored in an 8-bit lyrics file.
bool fitsCodePage(std::string_view utf8);

// Letter case of UTF-8 text within the code page (ASCII and the Latin letters of
// 0x80..0xFF); other characters, and bytes that are not UTF-8, stay as they are.
std::string upperCase(std::string_view utf8);
std::string lowerCase(std::string_view utf8);

}  // namespace syllabeat::lyrics
