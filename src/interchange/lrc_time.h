#pragma once
// Internal: reading LRC time tags, mm:ss.xx (also mm:ss, mm:ss.x, mm:ss.xxx and mm:ss:xx);
// describeTime writes them.

#include <optional>
#include <string_view>

namespace syllabeat::interchange::detail {

// The time in milliseconds of a tag's inside ("01:02.50" gives 62500); nothing when it is
// not a time.
std::optional<long long> parseLrcTime(std::string_view tag);

}  // namespace syllabeat::interchange::detail
