#pragma once
// Which files of one directory make one song, as the player sees them: the files of the
// same name but for the type (letters compared without regard to case) belong together, and
// each zip is a song of its own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace syllabeat::library {

enum class FileType { Sbt, Cdg, Kar, Midi, Txt, Lrc, Json, Zip, Audio, Other };

// By the name's type, without regard to case (.mid and .midi are Midi; .mp3, .wav, .wma,
// .aif, .au are Audio).
FileType fileTypeOf(std::string_view name);

// The place of a type among the audio types a song's audio is taken from, first best:
// .mp3, .wav, .wma, .aif, .au, .mid; nothing for other names.
std::optional<int> audioRank(std::string_view name);

// The name without its folder and its last type ("a/b.c.mp3" gives "b.c").
std::string_view stemOf(std::string_view name);

struct DirEntry {
    std::string name;  // in the directory, no folder
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
};

struct FileGroup {
    std::string key;                 // the stem in folded case; a zip's whole name so
    std::vector<std::size_t> files;  // indices into the entries, by name
    std::uint64_t signature = 0;     // of the members' names, sizes and modification times
};

// The groups that may hold a song (audio files alone are none), by key.
std::vector<FileGroup> groupFiles(const std::vector<DirEntry>& entries);

// MP3+CDG pairs among names (in a directory or a zip): a .cdg with audio of the same name.
struct CdgPair {
    std::string graphics;
    std::vector<std::string> audio;  // best first
};
std::vector<CdgPair> findCdgPairs(const std::vector<std::string>& names);

struct FoundSong {
    std::string path;  // the file the player opens
    std::string format;
    std::string title;
    std::string artist;
    std::string audio;
    std::string zipMember;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
};

struct FoundProblem {
    std::string path;
    std::string reason;
};

struct GroupOutcome {
    std::optional<FoundSong> song;
    std::optional<FoundProblem> problem;  // the group made no song, and this says why
};

// Reads what the group needs (lyrics headers, a zip's listing); fileRead is told every
// file opened.
GroupOutcome readGroup(const std::string& dir, const std::vector<DirEntry>& entries, const FileGroup& group,
                       const std::function<void(const std::string&)>& fileRead);

}  // namespace syllabeat::library
