#include "command_words.h"

#include <algorithm>

namespace syllabeat::lyricstool {

lyrics::Result<CommandWords> splitCommandWords(std::string_view command, const std::vector<std::string>& words,
                                               std::span<const std::string_view> valued,
                                               std::span<const std::string_view> flags) {
    const auto among = [](std::span<const std::string_view> names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    CommandWords split;
    bool options = true;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (options && word == "--") {
            options = false;  // file names that start with "--" follow
            continue;
        }
        if (!options || !word.starts_with("--")) {
            split.files.push_back(word);
            continue;
        }
        if (among(flags, word)) {
            split.flags.push_back(word);
            continue;
        }
        const std::size_t equals = word.find('=');
        const std::string option = word.substr(0, equals);
        if (!among(valued, option)) {
            return lyrics::Error{std::string(command) + ": unknown option \"" + word + "\""};
        }
        std::string value;
        if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < words.size()) {
            value = words[++i];
        }
        if (value.empty()) return lyrics::Error{std::string(command) + ": " + option + " needs a value"};
        split.options.emplace_back(option, std::move(value));
    }
    return split;
}

}  // namespace syllabeat::lyricstool
