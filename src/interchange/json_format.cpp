#include "json_format.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "formats.h"
#include "lyrics/code_page.h"

namespace syllabeat::interchange {

namespace {

using nlohmann::json;

json timeJson(const lyrics::SlotValue& time) {
    if (time.isEmpty()) {
        return nullptr;
    }
    if (time.isText()) {
        return time.text();
    }
    const double value = time.number();
    constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
    if (std::trunc(value) == value && std::fabs(value) < kExactIntegers) {
        return static_cast<std::int64_t>(value);
    }
    return value;
}

using detail::ImportFailure;

std::string stringField(const json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return {};
    }
    if (!it->is_string()) {
        throw ImportFailure{where + "\"" + key + "\" must be a string."};
    }
    return it->get<std::string>();
}

}  // namespace

std::string songToJson(const Song& song, bool endedBeforeSongname) {
    json records = json::array();
    for (const Syllable& syllable : song.syllables) {
        records.push_back({{"text", syllable.text}, {"time", timeJson(syllable.time)}});
    }
    const json document = {
        {"tag", song.header.Tag},       {"songname", song.header.Songname},
        {"cyear", song.header.CYear},   {"author", song.header.Author},
        {"writer", song.header.Writer}, {"endedBeforeSongname", endedBeforeSongname},
        {"audio", song.audio},          {"records", std::move(records)},
    };
    // A file name that is not UTF-8 is the only text that can be malformed here.
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// The parser refuses text that is not UTF-8, so every string is kept as it is, in any script.
Result<Song> readSong(std::string_view text) {
    const json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        return Error{"The file is not valid JSON."};
    }
    try {
        if (!document.is_object()) {
            throw ImportFailure{"The JSON document must be an object."};
        }
        Song song;
        song.header.Tag = stringField(document, "tag", "");
        if (const auto it = document.find("neutral"); it != document.end() && !it->is_null()) {
            if (!it->is_boolean()) {
                throw ImportFailure{"\"neutral\" must be true or false."};
            }
            if (it->get<bool>()) {
                song.header.Tag = std::string(lyrics::kNeutralTag);
            }
        }
        song.header.Songname = stringField(document, "songname", "");
        song.header.CYear = stringField(document, "cyear", "");
        song.header.Author = stringField(document, "author", "");
        song.header.Writer = stringField(document, "writer", "");
        song.audio = stringField(document, "audio", "");
        if (song.header.Tag.empty()) {
            song.header.Tag = tagForAudio(song.audio);
        }
        const auto records = document.find("records");
        if (records != document.end() && !records->is_null()) {
            if (!records->is_array()) {
                throw ImportFailure{"\"records\" must be an array."};
            }
            std::size_t k = 0;
            for (const json& record : *records) {
                ++k;
                const std::string where = "Record " + std::to_string(k);
                if (!record.is_object()) {
                    throw ImportFailure{where + " must be an object."};
                }
                Syllable syllable;
                syllable.text = stringField(record, "text", where + ": ");
                if (const auto time = record.find("time"); time != record.end() && !time->is_null()) {
                    if (time->is_number()) {
                        syllable.time = lyrics::SlotValue::fromNumber(time->get<double>());
                    } else if (time->is_string()) {
                        syllable.time = lyrics::SlotValue::fromText(time->get<std::string>());
                    } else {
                        throw ImportFailure{where + ": \"time\" must be a number, a string or null."};
                    }
                }
                song.syllables.push_back(std::move(syllable));
            }
        }
        return song;
    } catch (const ImportFailure& e) {
        return Error{e.message};
    }
}

}  // namespace

Result<Song> songFromJson(std::string_view text) { return readSong(text); }

namespace detail {

Song importJson(std::string_view text, Warnings& /*warnings*/) {
    Result<Song> song = readSong(text);
    if (!song) {
        throw ImportFailure{song.error()};
    }
    return std::move(song).value();
}

}  // namespace detail

}  // namespace syllabeat::interchange
