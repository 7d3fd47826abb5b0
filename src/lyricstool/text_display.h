#pragma once
// How the tool shows the core's UTF-8 lyrics texts to a person: as they are, with line ends
// and other control characters spelled out (\r, \n, \t, \xNN) and a backslash doubled.

#include <string>
#include <string_view>

namespace syllabeat::lyricstool {

std::string displayed(std::string_view utf8);

}  // namespace syllabeat::lyricstool
