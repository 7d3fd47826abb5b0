#pragma once
// How the tool shows 8-bit lyrics texts to a person: UTF-8, with line ends and other
// control characters spelled out (\r, \n, \t, \xNN) and a backslash doubled.

#include <string>
#include <string_view>

namespace syllabeat::lyricstool {

std::string displayed(std::string_view bytes);

}  // namespace syllabeat::lyricstool
