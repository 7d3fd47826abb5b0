#include "beside_audio.h"

#include <algorithm>
#include <filesystem>

#include "interchange/interchange.h"
#include "lyrics/file_names.h"

namespace syllabeat::interchange {

namespace {

std::string withoutExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) {
        return path;
    }
    return path.substr(0, dot);
}

bool isFile(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

std::vector<std::string> importCandidates(const std::string& audioFileName) {
    std::vector<std::string> found;
    auto consider = [&found](const std::string& name) {
        const std::string resolved = lyrics::resolveExistingName(name);
        if (isFile(resolved) && std::find(found.begin(), found.end(), resolved) == found.end()) {
            found.push_back(resolved);
        }
    };
    if (formatFromExtension(audioFileName) == Format::Midi) {
        consider(audioFileName);
    }
    const std::string base = withoutExtension(audioFileName);
    for (const char* extension : {".kar", ".mid", ".lrc", ".txt"}) {
        consider(base + extension);
    }
    return found;
}

std::optional<FoundLyrics> findLyricsBeside(const std::string& audioFileName) {
    for (const std::string& path : importCandidates(audioFileName)) {
        Result<Song> song = importFile(path);
        if (song.ok() && !song->syllables.empty()) {
            return FoundLyrics{path, std::move(song).value()};
        }
    }
    return std::nullopt;
}

}  // namespace syllabeat::interchange
