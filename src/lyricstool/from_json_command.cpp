// from-json IN.json: writes the lyrics file a JSON document describes.
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "commands.h"
#include "lyrics/code_page.h"
#include "lyrics/lyrics_file.h"
#include "lyrics/utf8.h"
#include "lyrics_tool.h"
#include "read_for_tool.h"
#include "write_report.h"

namespace syllabeat::lyricstool {

namespace {

using nlohmann::json;

// A document that does not have the shape: exit 2, as for a file that cannot be read.
struct ShapeError {
    std::string message;
};
// A document that cannot become a lyrics file (malformed text, too many records): exit 1,
// nothing is written.
struct CannotSave {
    std::string message;
};

std::string stringField(const json& document, const char* key) {
    const auto it = document.find(key);
    if (it == document.end() || it->is_null()) {
        return {};
    }
    if (!it->is_string()) {
        throw ShapeError{std::string("\"") + key + "\" must be a string"};
    }
    return it->get<std::string>();
}

// The document's texts are UTF-8, as the table's are; the parser has refused malformed
// UTF-8 already, and the writer refuses what no lyrics file can hold.
std::string bytes(const std::string& utf8, const std::string& where) {
    if (lyrics::firstMalformedUtf8(utf8) != std::string::npos) {
        throw CannotSave{where + ": the text is not valid UTF-8."};
    }
    return utf8;
}

lyrics::SlotValue timeCell(const json& time, const std::string& where) {
    if (time.is_null()) {
        return lyrics::SlotValue();
    }
    if (time.is_number()) {
        return lyrics::SlotValue::fromNumber(time.get<double>());
    }
    if (time.is_string()) {
        return lyrics::SlotValue::fromText(bytes(time.get<std::string>(), where));
    }
    throw ShapeError{where + " must be a number, a string or null"};
}

// The whole file. istream::read turns a failed read into badbit, where the JSON parser,
// reading the stream buffer itself, would let the exception end the program.
std::optional<std::string> readWhole(std::ifstream& in) {
    std::string bytes;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

// A relative "audio" name means the file beside the document, wherever the tool is started.
std::string besideDocument(const std::string& jsonFile, const std::string& audio) {
    const std::size_t slash = jsonFile.rfind('/');
    if (audio.front() == '/' || slash == std::string::npos) {
        return audio;
    }
    return jsonFile.substr(0, slash + 1) + audio;
}

}  // namespace

int fromJsonCommand(const std::string& jsonFile, std::ostream& out, std::ostream& err) {
    if (refuseNonFile(jsonFile, err)) {
        return kExitUnreadable;
    }
    std::ifstream in(jsonFile, std::ios::binary);
    if (!in) {
        err << "syllabeat-lyrics: Cannot open \"" << jsonFile << "\".\n";
        return kExitUnreadable;
    }
    const std::optional<std::string> text = readWhole(in);
    if (!text) {
        err << "syllabeat-lyrics: Cannot read \"" << jsonFile << "\".\n";
        return kExitUnreadable;
    }
    const json document = json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        err << "syllabeat-lyrics: \"" << jsonFile << "\" is not valid JSON.\n";
        return kExitUnreadable;
    }

    auto table = std::make_unique<lyrics::Sylls>();
    try {
        if (!document.is_object()) {
            throw ShapeError{"the document must be an object"};
        }
        const std::string audio = stringField(document, "audio");
        if (audio.empty()) {
            throw ShapeError{"\"audio\", the audio file name, is missing"};
        }
        bool neutral = false;
        if (const auto it = document.find("neutral"); it != document.end() && !it->is_null()) {
            if (!it->is_boolean()) {
                throw ShapeError{"\"neutral\" must be true or false"};
            }
            neutral = it->get<bool>();
        } else if (document.contains("tag")) {
            neutral = stringField(document, "tag") == lyrics::kNeutralTag;
        }
        lyrics::LyricsHeader header;  // the writer takes the tag from the audio file's name
        header.Songname = bytes(stringField(document, "songname"), "songname");
        header.CYear = bytes(stringField(document, "cyear"), "cyear");
        header.Author = bytes(stringField(document, "author"), "author");
        header.Writer = bytes(stringField(document, "writer"), "writer");

        int n = 0;
        if (const auto records = document.find("records"); records != document.end() && !records->is_null()) {
            if (!records->is_array()) {
                throw ShapeError{"\"records\" must be an array"};
            }
            if (records->size() > static_cast<std::size_t>(lyrics::kMaxRecords)) {
                throw CannotSave{"there are " + std::to_string(records->size()) +
                                 " records; a lyrics file holds at most " + std::to_string(lyrics::kMaxRecords)};
            }
            for (const json& record : *records) {
                ++n;
                const std::string where = "record " + std::to_string(n);
                if (!record.is_object()) {
                    throw ShapeError{where + " must be an object"};
                }
                table->SetText(n, lyrics::SlotValue::fromText(bytes(stringField(record, "text"), where + " text")));
                const auto time = record.find("time");
                table->SetTime(n, time == record.end() ? lyrics::SlotValue() : timeCell(*time, where + " time"));
            }
        }

        return reportLyricsFileWrite(
            lyrics::WriteLyricsFile(besideDocument(jsonFile, audio), neutral, header, *table, n), out, err);
    } catch (const ShapeError& e) {
        err << "syllabeat-lyrics: " << jsonFile << ": " << e.message << ".\n";
        return kExitUnreadable;
    } catch (const CannotSave& e) {
        err << "syllabeat-lyrics: " << jsonFile << ": " << e.message << ". Nothing was written.\n";
        return kExitFindings;
    }
}

}  // namespace syllabeat::lyricstool
