#pragma once
// The words after a command's name, split into file names and options: options may stand
// before or after the files, as "--name value" or "--name=value", and after "--" every word
// is a file name.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lyrics/result.h"

namespace syllabeat::lyricstool {

struct CommandWords {
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> options;  // name and value, in the order given
    std::vector<std::string> flags;                            // the options without a value given
};

// Fails, with the sentence to show ("convert: unknown option ..."), on an option that is
// neither in valued nor in flags, and on a valued option without a value.
lyrics::Result<CommandWords> splitCommandWords(std::string_view command, const std::vector<std::string>& words,
                                               std::span<const std::string_view> valued,
                                               std::span<const std::string_view> flags = {});

}  // namespace syllabeat::lyricstool
