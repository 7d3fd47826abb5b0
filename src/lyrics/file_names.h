#pragma once
// File names are UTF-8 paths; "characters" in names are Unicode code points.

#include <string>
#include <string_view>

namespace syllabeat::lyrics {

// Number of characters (code points; a malformed byte counts as one).
std::size_t charCount(std::string_view utf8);
// The name without its last n characters ("" when it has n or fewer).
std::string dropLastChars(std::string_view utf8, std::size_t n);
// The last n characters (the whole name when it has fewer).
std::string lastChars(std::string_view utf8, std::size_t n);

// The program builds names by replacing characters and expects them to match files without
// regard to case. This gives the name to open: the exact path when it exists, otherwise the
// file in the same folder whose name equals it without regard to case (the first in byte
// order if several do), otherwise the path unchanged.
std::string resolveExistingName(const std::string& path);

}  // namespace syllabeat::lyrics
