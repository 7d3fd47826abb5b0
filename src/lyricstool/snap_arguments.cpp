#include "snap_arguments.h"

#include <charconv>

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
    SnapArguments parsed;
    std::vector<std::string> files;
    bool options = true;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (options && word == "--") {
            options = false;  // file names that start with "--" follow
            continue;
        }
        if (!options || !word.starts_with("--")) {
            files.push_back(word);
            continue;
        }
        if (word == "--dry-run") {
            parsed.dryRun = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        const std::string option = word.substr(0, equals);
        if (option != "--audio" && option != "--window" && option != "--lag") {
            return Error{"snap: unknown option \"" + word + "\""};
        }
        std::string value;
        if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < words.size()) {
            value = words[++i];
        }
        if (value.empty()) {
            return Error{"snap: " + option + " needs a value"};
        }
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
    if (files.size() != 1) {
        return Error{"snap takes exactly one lyrics file name"};
    }
    parsed.lyricsFile = files[0];
    return parsed;
}

}  // namespace syllabeat::lyricstool
