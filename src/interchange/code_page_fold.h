#pragma once
// Internal: UTF-8 text as Windows-1252, for a lyrics file that is to stay 8-bit (the tool's
// --fit-code-page, through fitCodePage). A character the code page cannot hold
// is replaced by its compatibility equivalent (Unicode's NFKC form: full-width Latin letters
// and punctuation, typographic spaces, ligatures, a letter followed by a combining accent)
// when that equivalent is in the code page; characters the code page holds stay as they are,
// so "½" and "é" are never touched.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lyrics/result.h"

namespace syllabeat::interchange::detail {

struct Replacement {
    std::string from;  // UTF-8: the character, or a letter with its combining marks
    std::string to;    // UTF-8: what the code page holds in its place
};

struct FoldedText {
    std::string bytes;                  // 8-bit, the code page's
    std::vector<Replacement> replaced;  // in the order met, each as often as met
    // The first character with no equivalent in the code page (Japanese, Chinese, emoji...):
    // the text cannot be Windows-1252, and `bytes` holds only what came before it.
    std::optional<char32_t> unfit;
};

// Fails on malformed UTF-8 only.
lyrics::Result<FoldedText> foldToCodePage(std::string_view utf8);

// How a warning names a replaced text: "！" (U+FF01), or "é" (U+0065 U+0301).
std::string describeReplaced(const std::string& utf8);

}  // namespace syllabeat::interchange::detail
