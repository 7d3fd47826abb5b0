#include "lrc_time.h"

namespace syllabeat::interchange::detail {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Up to maxDigits digits at `at`; nothing when there is none.
std::optional<long long> digits(std::string_view text, std::size_t& at, std::size_t maxDigits) {
    const std::size_t start = at;
    long long value = 0;
    while (at < text.size() && isDigit(text[at]) && at - start < maxDigits) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (at == start) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<long long> parseLrcTime(std::string_view tag) {
    std::size_t at = 0;
    const std::optional<long long> minutes = digits(tag, at, 6);
    if (!minutes || at >= tag.size() || tag[at] != ':') {
        return std::nullopt;
    }
    ++at;
    const std::optional<long long> seconds = digits(tag, at, 2);
    if (!seconds || *seconds >= 60) {
        return std::nullopt;
    }
    long long ms = (*minutes * 60 + *seconds) * 1000;
    if (at == tag.size()) {
        return ms;
    }
    if (tag[at] != '.' && tag[at] != ':' && tag[at] != ',') {
        return std::nullopt;
    }
    ++at;
    const std::size_t fractionStart = at;
    const std::optional<long long> fraction = digits(tag, at, 3);
    if (!fraction || at != tag.size()) {
        return std::nullopt;
    }
    const std::size_t places = at - fractionStart;
    ms += places == 1 ? *fraction * 100 : places == 2 ? *fraction * 10 : *fraction;
    return ms;
}

}  // namespace syllabeat::interchange::detail
