#include "convert_arguments.h"

#include <string_view>

#include "command_words.h"

namespace syllabeat::lyricstool {

namespace {

using interchange::Format;
using lyrics::Error;

}  // namespace

bool canWrite(Format format) { return format == Format::Sbt || interchange::canExport(format); }

lyrics::Result<ConvertArguments> parseConvertArguments(const std::vector<std::string>& words) {
    static constexpr std::string_view kValued[] = {"--from", "--to", "--audio", "--part", "--encoding"};
    static constexpr std::string_view kFlags[] = {"--fit-code-page"};
    const lyrics::Result<CommandWords> split = splitCommandWords("convert", words, kValued, kFlags);
    if (!split) return Error{split.error()};
    ConvertArguments parsed;
    parsed.fitCodePage = !split.value().flags.empty();
    for (const auto& [option, value] : split.value().options) {
        if (option == "--encoding") {
            parsed.import.encoding = interchange::encodingName(value);
            if (!parsed.import.encoding) {
                return Error{"convert: --encoding " + value +
                             ": no such encoding is known; name one as iconv -l lists it (SHIFT_JIS, "
                             "WINDOWS-1251, GB18030, BIG5, EUC-KR, CP949...)"};
            }
            continue;
        }
        if (option == "--audio") {
            parsed.audio = value;
            continue;
        }
        if (option == "--part") {
            if (value == "all") {
                parsed.import.part = interchange::kAllParts;
            } else if (value.size() == 1 && value[0] >= '1' && value[0] <= '9') {
                parsed.import.part = value[0] - '0';
            } else {
                return Error{"convert: --part " + value +
                             ": name a duet's part by its number (1 for the first singer, 2 for the second) or "
                             "give \"all\" for every part in time order"};
            }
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
    const std::vector<std::string>& files = split.value().files;
    if (files.size() != 2) {
        return Error{"convert takes an input and an output file name (IN OUT)"};
    }
    parsed.in = files[0];
    parsed.out = files[1];
    return parsed;
}

}  // namespace syllabeat::lyricstool
