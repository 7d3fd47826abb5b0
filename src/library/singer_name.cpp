/*
 * Turns typed text into a name to show and a form to compare. The text is decoded to code points
 * first, so that trimming and the length limit work on characters, while the byte offsets kept
 * with them let the shown name be cut from the original bytes. The checks run in a fixed order,
 * and the first that fails returns its message.
 */
#include "library/singer_name.h"

#include <unicode/ucasemap.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace syllabeat::library {

namespace {

// Tabs and line breaks are not among these, so one at the edge of a name is not trimmed but
// refused as a control character.
bool isSpace(char32_t cp) {
    return cp == U' ' || cp == U'\u00A0' || cp == U'\u3000' || (cp >= U'\u2000' && cp <= U'\u200A');
}

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// Lets unique_ptr close the case map on every way out of folded().
struct CaseMapClose {
    void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

std::string folded(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCaseMap, CaseMapClose> map(ucasemap_open("", U_FOLD_CASE_DEFAULT, &status));
    if (U_FAILURE(status)) return text;
    // Folding may lengthen a character (ß to ss) three times at most.
    std::string out(text.size() * 3 + 4, '\0');
    // ICU calls do nothing when they are handed a failed status, so each call starts from a clear
    // one.
    status = U_ZERO_ERROR;
    const int32_t length = ucasemap_utf8FoldCase(map.get(), out.data(), static_cast<int32_t>(out.size()), text.data(),
                                                 static_cast<int32_t>(text.size()), &status);
    // On failure the name is compared as typed, with its case.
    if (U_FAILURE(status)) return text;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace

lyrics::Result<SingerName> singerName(std::string_view typed) {
    // Code points with their byte offsets, refusing what is not UTF-8.
    struct Point {
        char32_t cp;
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Point> points;
    const auto* bytes = reinterpret_cast<const uint8_t*>(typed.data());
    const auto size = static_cast<int32_t>(typed.size());
    for (int32_t i = 0; i < size;) {
        const int32_t begin = i;
        UChar32 cp = 0;
        // Moves i past the whole sequence and makes cp negative when the bytes are malformed.
        U8_NEXT(bytes, i, size, cp);
        if (cp < 0) {
            return lyrics::Error{"The singer's name is not valid UTF-8 text. Nothing was added; type the name again."};
        }
        points.push_back(
            Point{static_cast<char32_t>(cp), static_cast<std::size_t>(begin), static_cast<std::size_t>(i)});
    }
    std::size_t first = 0;
    std::size_t last = points.size();
    while (first < last && isSpace(points[first].cp)) ++first;
    while (last > first && isSpace(points[last - 1].cp)) --last;
    if (first == last) {
        return lyrics::Error{"The singer's name is empty. Nothing was added; type who is going to sing."};
    }
    for (std::size_t i = first; i < last; ++i) {
        if (isControl(points[i].cp)) {
            return lyrics::Error{
                "The singer's name holds a control character (a tab, a line break or the like). Nothing was "
                "added; type the name on one line."};
        }
    }
    // Counted after trimming, in code points: an "é" of two bytes counts once, but an "e" with a
    // separate combining accent counts twice.
    if (last - first > kMaxSingerName) {
        return lyrics::Error{"The singer's name is " + std::to_string(last - first) + " characters long; at most " +
                             std::to_string(kMaxSingerName) + " fit. Nothing was added; type a shorter name."};
    }
    SingerName name;
    // Since first is below last here, both points exist, and the cut falls on character
    // boundaries.
    name.shown = std::string(typed.substr(points[first].begin, points[last - 1].end - points[first].begin));
    name.folded = folded(name.shown);
    return name;
}

}  // namespace syllabeat::library
