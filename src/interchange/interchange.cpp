#include "interchange.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "formats.h"
#include "interchange/json_format.h"
#include "lyrics/file_names.h"

namespace syllabeat::interchange {

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Result<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{"Cannot open \"" + path + "\": " + std::strerror(errno) + "."};
    }
    std::string bytes;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxImportBytes) {
            return Error{"\"" + path + "\" is larger than " + std::to_string(kMaxImportBytes >> 20) +
                         " MB; it is not a lyrics or karaoke file this program can import."};
        }
    }
    if (in.bad()) {
        return Error{"Cannot read \"" + path + "\"."};
    }
    return bytes;
}

}  // namespace

std::optional<std::string> encodingName(std::string_view given) { return detail::iconvEncodingName(given); }

Result<Song> importText(std::string_view bytes, Format format, const ImportOptions& options) {
    // Only UltraStar files have a duet's parts; every other song is its singer's part 1.
    if (format != Format::UltraStar && options.part && *options.part != 1 && *options.part != kAllParts) {
        return Error{"The file is not a duet; it has no part " + std::to_string(*options.part) + "."};
    }
    detail::Warnings warnings;
    Song song;
    try {
        switch (format) {
        case Format::Sbt: song = detail::importSbt(bytes, warnings); break;
        case Format::Lrc:
        case Format::EnhancedLrc:
            song = detail::importLrc(detail::decodeFileText(bytes), options.encoding, warnings);
            break;
        case Format::UltraStar: song = detail::importUltraStar(detail::decodeFileText(bytes), options, warnings); break;
        case Format::Midi: song = detail::importMidi(bytes, options.encoding, warnings); break;
        case Format::Json: song = detail::importJson(detail::decodeFileText(bytes).text(), warnings); break;
        case Format::Ass: return Error{"ASS files can be exported but not imported."};
        case Format::Unknown:
            return Error{"The file's format is not known; name it (lrc, elrc, ultrastar, midi, json)."};
        }
    } catch (const detail::ImportFailure& failure) {
        return Error{failure.message};
    }
    if (song.syllables.size() > static_cast<std::size_t>(lyrics::kMaxRecords)) {
        warnings.add(detail::keptFirstSyllables(song.syllables.size()));
        song.syllables.resize(static_cast<std::size_t>(lyrics::kMaxRecords));
    }
    song.warnings = warnings.take();  // importers report only through the Warnings they are given
    return song;
}

Result<Song> importFile(const std::string& path, Format format, const ImportOptions& options) {
    const std::string name = lyrics::resolveExistingName(path);
    if (format == Format::Unknown) {
        format = formatFromExtension(name);
    }
    Result<std::string> bytes = readWholeFile(name);
    if (!bytes) {
        return Error{bytes.error()};
    }
    Result<Song> song = importText(bytes.value(), format, options);
    if (!song) {
        return song;
    }
    Song result = std::move(song).value();
    if (format == Format::Midi) {
        result.audio = name;
        result.header.Tag = tagForAudio(name);
    } else if (format == Format::Sbt) {
        result.audio = lyrics::resolveExistingName(lyrics::AudioFileFromTag(name, result.header.Tag));
    } else if (format == Format::UltraStar) {
        for (std::string* file : {&result.audio, &result.vocals, &result.instrumental})
            if (!file->empty() && file->front() != '/') *file = folderOf(name) + *file;
    }
    return result;
}

Result<std::string> exportText(const Song& song, Format format) {
    switch (format) {
    case Format::Lrc: return detail::exportLrc(song, false);
    case Format::EnhancedLrc: return detail::exportLrc(song, true);
    case Format::UltraStar: return detail::exportUltraStar(song);
    case Format::Ass: return detail::exportAss(song);
    case Format::Json: return songToJson(song) + "\n";
    case Format::Sbt:
        return Error{"A lyrics file is written by the lyrics writer (writeSongAsLyricsFile), not exported as text."};
    case Format::Midi: return Error{"Songs cannot be exported to MIDI."};
    case Format::Unknown: break;
    }
    return Error{"The format to export to is not known; name it (lrc, elrc, ultrastar, ass, json)."};
}

}  // namespace syllabeat::interchange
