// json FILE: the lyrics file as JSON, texts in UTF-8.
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "commands.h"
#include "lyrics/code_page.h"
#include "lyrics_tool.h"
#include "read_for_tool.h"

namespace syllabeat::lyricstool {

namespace {

nlohmann::json TimeJson(const lyrics::SlotValue& time)
{
    if (time.isEmpty()) {
        return nullptr;
    }
    if (time.isText()) {
        return lyrics::ToUtf8(time.text());
    }
    // Whole milliseconds print as 800, not 800.0; anything else keeps every digit.
    const double value = time.number();
    constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
    if (std::trunc(value) == value && std::fabs(value) < kExactIntegers) {
        return static_cast<std::int64_t>(value);
    }
    return value;
}

}  // namespace

int JsonCommand(const std::string& file, std::ostream& out, std::ostream& err)
{
    const std::optional<LoadedLyrics> loaded = LoadLyrics(file, err);
    if (!loaded) {
        return kExitUnreadable;
    }
    const lyrics::ReadOutcome& read = loaded->outcome;
    const lyrics::LyricsHeader& header = read.header;
    nlohmann::json records = nlohmann::json::array();
    for (int k = 1; k <= read.records; ++k) {
        records.push_back({{"text", lyrics::ToUtf8(lyrics::AsText(*loaded->table->TextAt(k)))},
                           {"time", TimeJson(*loaded->table->TimeAt(k))}});
    }
    const nlohmann::json document = {
        {"tag", lyrics::ToUtf8(header.Tag)},
        {"songname", lyrics::ToUtf8(header.Songname)},
        {"cyear", lyrics::ToUtf8(header.CYear)},
        {"author", lyrics::ToUtf8(header.Author)},
        {"writer", lyrics::ToUtf8(header.Writer)},
        {"endedBeforeSongname", read.endedBeforeSongname},
        {"audio", lyrics::AudioFileFromTag(file, header.Tag)},
        {"records", std::move(records)},
    };
    // A file name that is not UTF-8 is the only text that can be malformed here.
    out << document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return kExitOk;
}

}  // namespace syllabeat::lyricstool
