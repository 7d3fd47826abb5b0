#include "snap_arguments.h"

#include <charconv>
#include <string_view>

#include "command_words.h"

namespace syllabeat::lyricstool {

namespace {

using lyrics::Error;

// A whole number of milliseconds within lowest..kMaxSnapMs, digits only.
std::optional<int> milliseconds(const std::string& text, int lowest) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end || value < lowest ||
        value > kMaxSnapMs) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

lyrics::Result<SnapArguments> parseSnapArguments(const std::vector<std::string>& words) {
    static constexpr std::string_view kValued[] = {"--audio", "--window", "--lag"};
    static constexpr std::string_view kFlags[] = {"--dry-run"};
    const lyrics::Result<CommandWords> split = splitCommandWords("snap", words, kValued, kFlags);
    if (!split) return Error{split.error()};
    SnapArguments parsed;
    parsed.dryRun = !split.value().flags.empty();
    for (const auto& [option, value] : split.value().options) {
        if (option == "--audio") {
            parsed.audio = value;
            continue;
        }
        const bool window = option == "--window";
        const int lowest = window ? 1 : 0;
        const std::optional<int> ms = milliseconds(value, lowest);
        if (!ms) {
            return Error{"snap: " + option + " takes a whole number of milliseconds from " + std::to_string(lowest) +
                         " to " + std::to_string(kMaxSnapMs) + ", not \"" + value + "\""};
        }
        (window ? parsed.windowMs : parsed.lagMs) = *ms;
    }
    if (split.value().files.size() != 1) {
        return Error{"snap takes exactly one lyrics file name"};
    }
    parsed.lyricsFile = split.value().files[0];
    return parsed;
}

}  // namespace syllabeat::lyricstool
