#include "convert_arguments.h"

#include <string_view>

namespace syllabeat::lyricstool {

namespace {

using interchange::Format;
using lyrics::Error;

}  // namespace

bool canWrite(Format format) { return format == Format::Sbt || interchange::canExport(format); }

lyrics::Result<ConvertArguments> parseConvertArguments(const std::vector<std::string>& words) {
    ConvertArguments parsed;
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
        const std::size_t equals = word.find('=');
        const std::string option = word.substr(0, equals);
        if (option != "--from" && option != "--to" && option != "--audio") {
            return Error{"convert: unknown option \"" + word + "\""};
        }
        std::string value;
        if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < words.size()) {
            value = words[++i];
        } else {
            return Error{"convert: " + option + " needs a value"};
        }
        if (value.empty()) {
            return Error{"convert: " + option + " needs a value"};
        }
        if (option == "--audio") {
            parsed.audio = value;
            continue;
        }
        const Format format = interchange::formatFromName(value);
        if (option == "--from") {
            if (!interchange::canImport(format)) {
                return Error{"convert: --from " + value + ": the formats that can be read are " + kImportNames};
            }
            parsed.from = format;
        } else {
            if (!canWrite(format)) {
                return Error{"convert: --to " + value + ": the formats that can be written are " + kExportNames};
            }
            parsed.to = format;
        }
    }
    if (files.size() != 2) {
        return Error{"convert takes an input and an output file name (IN OUT)"};
    }
    parsed.in = files[0];
    parsed.out = files[1];
    return parsed;
}

}  // namespace syllabeat::lyricstool
