#include "code_page_fold.h"

#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <cstdio>
#include <optional>

#include "lyrics/code_page.h"
#include "lyrics/utf8.h"

namespace syllabeat::interchange::detail {

namespace {

const UNormalizer2* nfkc() {
    static const UNormalizer2* const instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* n = unorm2_getNFKCInstance(&status);
        return U_SUCCESS(status) ? n : nullptr;
    }();
    return instance;
}

// The code points' NFKC form; nothing when ICU cannot give it.
std::optional<std::u32string> normalized(const std::u32string& codePoints) {
    const UNormalizer2* normalizer = nfkc();
    if (normalizer == nullptr) return std::nullopt;
    std::u16string units;
    for (const char32_t cp : codePoints) {
        if (cp < 0x10000) {
            units.push_back(static_cast<char16_t>(cp));
        } else {
            units.push_back(static_cast<char16_t>(U16_LEAD(cp)));
            units.push_back(static_cast<char16_t>(U16_TRAIL(cp)));
        }
    }
    // A compatibility form is at most 18 code points long (U+FDFA); leave ample room.
    std::u16string out(units.size() * 18 + 4, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        unorm2_normalize(normalizer, reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
                         reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    std::u32string result;
    for (int32_t i = 0; i < length;) {
        UChar32 cp = 0;
        U16_NEXT(out.data(), i, length, cp);
        result.push_back(static_cast<char32_t>(cp));
    }
    return result;
}

// Bytes for every code point, or nothing when the code page lacks one.
std::optional<std::string> inCodePage(const std::u32string& codePoints) {
    std::string bytes;
    for (const char32_t cp : codePoints) {
        const std::optional<unsigned char> byte = lyrics::byteOf(cp);
        if (!byte) return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

std::string utf8Of(const std::u32string& codePoints) {
    std::string out;
    for (const char32_t cp : codePoints) lyrics::appendUtf8(out, cp);
    return out;
}

// Where a character starts a new piece for normalization: combining marks stay with the
// letter before them.
bool startsSegment(char32_t cp) {
    const UNormalizer2* normalizer = nfkc();
    return normalizer == nullptr || unorm2_hasBoundaryBefore(normalizer, static_cast<UChar32>(cp));
}

}  // namespace

lyrics::Result<FoldedText> foldToCodePage(std::string_view utf8) {
    // Most texts hold only what the code page has: no normalization for them.
    if (lyrics::Result<std::string> plain = lyrics::fromUtf8(utf8)) {
        return FoldedText{std::move(plain).value(), {}, std::nullopt};
    }
    std::u32string codePoints;
    for (std::size_t i = 0; i < utf8.size();) {
        const lyrics::DecodedChar decoded = lyrics::decodeUtf8(utf8, i);
        if (!decoded.valid) {
            return lyrics::Error{"The text is not valid UTF-8 (at byte " + std::to_string(i + 1) + ")."};
        }
        codePoints.push_back(decoded.codePoint);
        i += decoded.length;
    }
    FoldedText folded;
    folded.bytes.reserve(codePoints.size());
    for (std::size_t start = 0; start < codePoints.size();) {
        std::size_t end = start + 1;
        while (end < codePoints.size() && !startsSegment(codePoints[end])) ++end;
        const std::u32string segment = codePoints.substr(start, end - start);
        if (const std::optional<std::string> kept = inCodePage(segment)) {
            folded.bytes += *kept;
        } else {
            const std::optional<std::u32string> equivalent = normalized(segment);
            const std::optional<std::string> bytes = equivalent ? inCodePage(*equivalent) : std::nullopt;
            if (!bytes) {
                folded.unfit = segment.front();
                for (const char32_t cp : segment) {
                    if (!lyrics::byteOf(cp)) {
                        folded.unfit = cp;
                        break;
                    }
                }
                return folded;
            }
            folded.bytes += *bytes;
            folded.replaced.push_back(Replacement{utf8Of(segment), utf8Of(*equivalent)});
        }
        start = end;
    }
    return folded;
}

std::string describeReplaced(const std::string& utf8) {
    std::string codes;
    for (std::size_t i = 0; i < utf8.size();) {
        const lyrics::DecodedChar decoded = lyrics::decodeUtf8(utf8, i);
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(decoded.codePoint));
        codes += (codes.empty() ? "" : " ") + std::string(code);
        i += decoded.length;
    }
    return "\"" + utf8 + "\" (" + codes + ")";
}

}  // namespace syllabeat::interchange::detail
