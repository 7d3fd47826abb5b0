/*
 * Turns text into the forms that searches and file name comparisons work on. foldText makes the
 * search key, with a short path for ASCII and ICU for the rest, and unspacedRuns takes such a key
 * and splits its unspaced scripts into single characters and pairs. foldCase stands apart and
 * changes letter case alone. The functions keep no state between calls but the shared ICU
 * normalizers.
 */
#include "library/text_fold.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <vector>

#include "lyrics/utf8.h"

namespace syllabeat::library {

namespace {

// The instance belongs to ICU and must not be deleted. A null result makes foldText skip this
// step.
const icu::Normalizer2* decomposition() {
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    return U_SUCCESS(status) ? nfd : nullptr;
}

const icu::Normalizer2* composition() {
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? nfc : nullptr;
}

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Most titles are ASCII: fold them without ICU.
std::string foldAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool space = false;
    for (const char c : text) {
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            // A space is only noted here and written before the next visible character, so spaces
            // at the end vanish and those at the start never count: "  Love   Me " gives "love
            // me".
            space = !out.empty();
            continue;
        }
        if (space) out.push_back(' ');
        space = false;
        out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return out;
}

}  // namespace

std::string foldText(std::string_view utf8) {
    if (isAscii(utf8)) return foldAscii(utf8);
    const icu::Normalizer2* nfd = decomposition();
    const icu::Normalizer2* nfc = composition();
    // Decode strictly (dropping malformed bytes), fold the case, decompose, drop the marks.
    icu::UnicodeString folded;
    for (std::size_t at = 0; at < utf8.size();) {
        const lyrics::DecodedChar decoded = lyrics::decodeUtf8(utf8, at);
        // The loop moves on only by this length, so the decoder must report at least one byte even
        // for malformed input.
        at += decoded.length;
        if (decoded.valid)
            folded.append(static_cast<UChar32>(u_foldCase(UChar32(decoded.codePoint), U_FOLD_CASE_DEFAULT)));
    }
    UErrorCode status = U_ZERO_ERROR;
    // Decomposing splits a letter from its accents, so that the accent can be dropped below: "é"
    // becomes "e" and a combining acute, and only "e" is kept.
    icu::UnicodeString decomposed = nfd ? nfd->normalize(folded, status) : folded;
    if (U_FAILURE(status)) decomposed = folded;
    icu::UnicodeString kept;
    bool space = false;
    for (int32_t k = 0; k < decomposed.length();) {
        const UChar32 c = decomposed.char32At(k);
        // Characters outside the basic plane take two UTF-16 units.
        k += U16_LENGTH(c);
        // Spacing marks are kept. The dropped ones include the Japanese voicing mark, so "が" and
        // "か" give the same key.
        if (u_charType(c) == U_NON_SPACING_MARK || u_charType(c) == U_ENCLOSING_MARK) continue;
        if (u_isUWhiteSpace(c)) {
            space = !kept.isEmpty();
            continue;
        }
        if (space) kept.append(UChar(' '));
        space = false;
        kept.append(c);
    }
    status = U_ZERO_ERROR;
    // Puts back together what was split but lost no mark, such as Korean syllables, which
    // decomposition breaks into single letters.
    icu::UnicodeString composed = nfc ? nfc->normalize(kept, status) : kept;
    if (U_FAILURE(status)) composed = kept;
    std::string out;
    composed.toUTF8String(out);
    return out;
}

// Unlike foldText, this keeps accents, spaces and malformed bytes as they are, so names that
// differ in any of these stay different.
std::string foldCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[at]);
        if (c < 0x80) {
            out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c));
            ++at;
            continue;
        }
        const lyrics::DecodedChar decoded = lyrics::decodeUtf8(utf8, at);
        if (decoded.valid)
            lyrics::appendUtf8(out, char32_t(u_foldCase(UChar32(decoded.codePoint), U_FOLD_CASE_DEFAULT)));
        else
            out.append(utf8.substr(at, decoded.length));
        at += decoded.length;
    }
    return out;
}

bool isUnspacedScript(char32_t codePoint) {
    // The prolonged sound mark and the iteration marks belong to no script but are written
    // inside Japanese and Chinese words.
    if (codePoint == 0x30FC || codePoint == 0x3005 || codePoint == 0x309D || codePoint == 0x309E ||
        codePoint == 0x30FD || codePoint == 0x30FE)
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(UChar32(codePoint), &status);
    // A failed lookup counts as a script with spaces, so the character goes into no run.
    if (U_FAILURE(status)) return false;
    switch (script) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_THAI:
    case USCRIPT_LAO:
    case USCRIPT_KHMER:
    case USCRIPT_MYANMAR:
    case USCRIPT_TIBETAN:
    case USCRIPT_YI: return true;
    default: return false;
    }
}

// Expects text already folded. "東京都 大阪" gives uni "東 京 都 大 阪" and bi "東京 京都 0 大阪". A run of one
// character adds to uni but has no pair for bi.
UnspacedRuns unspacedRuns(std::string_view folded) {
    UnspacedRuns out;
    if (isAscii(folded)) return out;
    std::vector<std::string_view> chars;  // the characters of the run being read
    auto word = [](std::string& to, std::string_view text) {
        if (!to.empty()) to.push_back(' ');
        to.append(text);
    };
    auto endRun = [&] {
        if (chars.empty()) return;
        // A word between runs, so that the pairs of two runs never make one phrase.
        if (!out.bi.empty()) word(out.bi, "0");
        for (std::size_t k = 0; k < chars.size(); ++k) {
            word(out.uni, chars[k]);
            if (k + 1 < chars.size()) {
                word(out.bi, chars[k]);
                out.bi.append(chars[k + 1]);
            }
        }
        chars.clear();
    };
    for (std::size_t at = 0; at < folded.size();) {
        const lyrics::DecodedChar decoded = lyrics::decodeUtf8(folded, at);
        // The views point into folded, so no character is copied until its run ends. Spaces, other
        // scripts and malformed bytes all end a run.
        if (decoded.valid && isUnspacedScript(decoded.codePoint))
            chars.push_back(folded.substr(at, decoded.length));
        else
            endRun();
        at += decoded.length;
    }
    // A run that reaches the end of the text has no later character to close it.
    endRun();
    return out;
}

}  // namespace syllabeat::library
