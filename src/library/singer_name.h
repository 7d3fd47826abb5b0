#pragma once
// A singer's name as the queue takes it: surrounding spaces trimmed, at most kMaxSingerName
// characters, no control characters; two names are the same singer when their folded forms
// are equal (case ignored in every script).

#include <string>
#include <string_view>

#include "lyrics/result.h"

namespace syllabeat::library {

constexpr std::size_t kMaxSingerName = 40;  // characters, not bytes

struct SingerName {
    std::string shown;   // as typed, trimmed
    std::string folded;  // the form names are compared in
};

lyrics::Result<SingerName> singerName(std::string_view typed);

}  // namespace syllabeat::library
