/*
 * Finds the songs of one directory from its file names, opening files only where their words are
 * needed. groupFiles() gathers the files that share a stem and gives each group a signature;
 * readGroup() then tries a group's files in a fixed order until one settles it as a song or a
 * problem. A group can also end as neither. Groups hold indexes into the directory's entries, so
 * both steps must be given the same, unchanged vector.
 */
#include "library/song_files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>

#include "library/lyrics_headers.h"
#include "library/song_names.h"
#include "library/text_fold.h"
#include "library/zip_members.h"
#include "lyrics/file_names.h"
#include "lyrics/result.h"

namespace syllabeat::library {

namespace {

using lyrics::Result;

// The audio types in the order a song's audio is taken, as the player takes them.
constexpr std::array<std::string_view, 6> kAudioTypes{"mp3", "wav", "wma", "aif", "au", "mid"};

// Changes A to Z only, whatever the locale, which is enough for the file types compared here.
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// The folder is cut off first, so that a dot in it is not taken for the file's: "a.b/song" has no
// type. A leading dot does not count either, so ".mp3" has none.
std::string_view typeOf(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

std::string join(const std::string& dir, const std::string& name) { return dir + "/" + name; }

std::string fileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The closing 0xff marks where the text ends, so that "ab" then "c" and "a" then "bc" feed
// different bytes to the hash.
std::uint64_t mix(std::uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return (hash ^ 0xff) * 0x100000001b3ULL;
}

// Takes the eight bytes from the lowest up by shifting, so the result does not depend on the
// machine's byte order. The width is fixed, so no end mark is needed.
std::uint64_t mix(std::uint64_t hash, std::int64_t value) {
    for (int k = 0; k < 8; ++k)
        hash = (hash ^ ((static_cast<std::uint64_t>(value) >> (8 * k)) & 0xff)) * 0x100000001b3ULL;
    return hash;
}

FoundProblem problemOf(std::string path, std::string reason) { return {std::move(path), std::move(reason)}; }

// Title and artist: the header's where it names them, else the file name's.
void nameSong(FoundSong& song, const LyricsInfo& info, std::string_view nameStem) {
    // Each field falls back by itself: a header with a title but no artist keeps its title and
    // takes the artist from the file name.
    const NamedSong named = songFromFileName(nameStem);
    song.title = info.title.empty() ? named.title : info.title;
    song.artist = info.artist.empty() ? named.artist : info.artist;
}

// Reads one group, once: m_failed gathers over the run of read(). It holds references to all its
// arguments, so it must not outlive them; readGroup() uses it as a temporary.
class GroupReader {
public:
    GroupReader(const std::string& dir, const std::vector<DirEntry>& entries, const FileGroup& group,
                const std::function<void(const std::string&)>& fileRead)
        : m_dir(dir), m_entries(entries), m_group(group), m_fileRead(fileRead) {}

    GroupOutcome read() {
        // Needs a group with at least one file, which groupFiles() ensures by creating a group
        // only to put a file in it.
        const DirEntry& first = m_entries[m_group.files.front()];
        if (fileTypeOf(first.name) == FileType::Zip) return readZip(first);
        // The player's order for the files beside an audio file; a MIDI file may hold its own
        // words, after the lyrics file and before anything else.
        std::vector<const DirEntry*> order;
        // The type counts before the name, and files of one type keep the group's name order. With
        // song.cdg and song.txt side by side the .cdg is tried first and settles the group, so the
        // .txt is not read.
        for (const FileType type : {FileType::Sbt, FileType::Midi, FileType::Cdg, FileType::Kar, FileType::Txt,
                                    FileType::Lrc, FileType::Json})
            for (const std::size_t index : m_group.files)
                if (fileTypeOf(m_entries[index].name) == type) order.push_back(&m_entries[index]);
        // An outcome ends the search even when it is a problem; only an empty result lets the next
        // file try.
        for (const DirEntry* entry : order) {
            std::optional<GroupOutcome> outcome = tryFile(*entry);
            if (outcome) return *outcome;
        }
        GroupOutcome none;
        // Stays empty when the files tried were merely not songs, and the group then gives neither
        // a song nor a problem.
        none.problem = m_failed;
        return none;
    }

private:
    void noteRead(const std::string& path) const {
        // The callback may be empty. It is called before the file is read, so it also hears of
        // files that then fail.
        if (m_fileRead) m_fileRead(path);
    }

    // The group's audio files, best first.
    std::vector<const DirEntry*> audio() const {
        std::vector<const DirEntry*> found;
        // A .mid file has an audio rank too, so it can serve as the sound for a .txt or .lrc
        // beside it when it holds no words of its own.
        for (const std::size_t index : m_group.files)
            if (audioRank(m_entries[index].name)) found.push_back(&m_entries[index]);
        // Stable, so that files of equal rank stay in the group's name order and the choice is the
        // same at each scan.
        std::stable_sort(found.begin(), found.end(), [](const DirEntry* a, const DirEntry* b) {
            return *audioRank(a->name) < *audioRank(b->name);
        });
        return found;
    }

    // The member of the group named so without regard to case.
    const DirEntry* member(std::string_view name) const {
        // The exact name is looked for first, so that where Song.mp3 and song.mp3 both exist, the
        // one named wins; case is ignored only in the second pass.
        const std::string folded = foldCase(name);
        for (const std::size_t index : m_group.files)
            if (m_entries[index].name == name) return &m_entries[index];
        for (const std::size_t index : m_group.files)
            if (foldCase(m_entries[index].name) == folded) return &m_entries[index];
        return nullptr;
    }

    // Size and time are those of the file the player opens, as the directory listing gave them,
    // not those of its audio. The caller still has to fill in the audio, title and artist.
    FoundSong songOf(const DirEntry& entry, std::string format) const {
        FoundSong song;
        song.path = join(m_dir, entry.name);
        song.format = std::move(format);
        song.size = entry.size;
        song.mtimeNs = entry.mtimeNs;
        return song;
    }

    static GroupOutcome found(FoundSong song) {
        GroupOutcome outcome;
        outcome.song = std::move(song);
        return outcome;
    }

    static GroupOutcome failed(FoundProblem problem) {
        GroupOutcome outcome;
        outcome.problem = std::move(problem);
        return outcome;
    }

    // A file whose words cannot be read is remembered; another file may still make the song.
    void remember(const std::string& path, std::string reason) {
        // Only the first reason is kept, and it is reported only if no later file makes a song:
        // when a broken song.kar is followed by a good song.lrc, the song is listed and nothing is
        // said.
        if (!m_failed) m_failed = problemOf(path, std::move(reason));
    }

    // Gives a song or a problem to settle the group, or nothing to let read() go on to the next
    // file.
    std::optional<GroupOutcome> tryFile(const DirEntry& entry) {
        const std::string path = join(m_dir, entry.name);
        const std::string_view stem = stemOf(entry.name);
        const std::vector<const DirEntry*> beside = audio();
        switch (fileTypeOf(entry.name)) {
        case FileType::Sbt: {
            // The lyrics file decides: the player opens it whatever else lies beside it.
            noteRead(path);
            Result<LyricsInfo> info = readLyricsInfo(path, LyricsKind::Sbt);
            if (!info) return failed(problemOf(path, info.error()));
            // Only the last part of the path in the header is used, so the audio is looked for by
            // name alone, wherever the header says it was.
            const std::string audioName = fileNameOf(info->audio);
            const DirEntry* audioFile = member(audioName);
            if (!audioFile)
                return failed(problemOf(path, entry.name + " names its audio file " + audioName +
                                                  ", which is not beside it. It is not listed; put the "
                                                  "song's audio there under that name."));
            FoundSong song = songOf(entry, "sbt");
            // Built from the name on disk, which may differ in case from the one in the header.
            song.audio = join(m_dir, audioFile->name);
            nameSong(song, *info, stem);
            return found(std::move(song));
        }
        case FileType::Cdg: {
            // A .cdg holds graphics and no sound, so without audio it is settled as a problem, and
            // later files of the group are not tried.
            if (beside.empty())
                return failed(problemOf(path, entry.name + " has no audio file of the same name beside it (such as " +
                                                  std::string(stem) +
                                                  ".mp3). It is not listed; put the song's audio beside it."));
            FoundSong song = songOf(entry, "cdg");
            song.audio = join(m_dir, beside.front()->name);
            nameSong(song, LyricsInfo{}, stem);
            return found(std::move(song));
        }
        case FileType::Kar:
        case FileType::Midi: {
            noteRead(path);
            Result<LyricsInfo> info = readLyricsInfo(path, LyricsKind::Midi);
            if (!info) {
                // A .mid may be there only as the audio of another file, so its failure passes
                // silently; a .kar is expected to hold words.
                if (fileTypeOf(entry.name) == FileType::Kar) remember(path, info.error());
                return std::nullopt;
            }
            if (!info->isSong) return std::nullopt;
            FoundSong song = songOf(entry, fileTypeOf(entry.name) == FileType::Kar ? "kar" : "midi");
            // A MIDI file carries both the words and the music, so the song is its own audio.
            song.audio = path;
            nameSong(song, *info, stem);
            return found(std::move(song));
        }
        case FileType::Txt:
        case FileType::Lrc:
        case FileType::Json: {
            const FileType type = fileTypeOf(entry.name);
            const LyricsKind kind = type == FileType::Txt   ? LyricsKind::UltraStar
                                    : type == FileType::Lrc ? LyricsKind::Lrc
                                                            : LyricsKind::Json;
            noteRead(path);
            Result<LyricsInfo> info = readLyricsInfo(path, kind);
            if (!info) {
                // Many a .txt is no song at all: only the others are said.
                if (type != FileType::Txt) remember(path, info.error());
                return std::nullopt;
            }
            if (!info->isSong) return std::nullopt;
            std::string audioPath;
            // The audio the header names comes first, then the best audio file of the group. If
            // song.txt names a file that is gone and song.mp3 lies beside it, song.mp3 is used.
            if (!info->audio.empty()) {
                const std::string existing = lyrics::resolveExistingName(info->audio);
                std::error_code error;
                // With an error code the check does not throw: a path that cannot be looked at
                // counts as absent.
                if (std::filesystem::is_regular_file(existing, error)) audioPath = existing;
            }
            if (audioPath.empty() && !beside.empty()) audioPath = join(m_dir, beside.front()->name);
            if (audioPath.empty()) {
                // Remembered rather than returned as a problem, because a later file of the group
                // may name audio that does exist.
                remember(path,
                         entry.name + " has no audio file" +
                             (info->audio.empty() ? std::string()
                                                  : " (it names " + fileNameOf(info->audio) + ", which is not there)") +
                             " beside it. It is not listed; put the song's audio beside it under the same name.");
                return std::nullopt;
            }
            FoundSong song = songOf(entry, type == FileType::Txt   ? "ultrastar"
                                           : type == FileType::Lrc ? "lrc"
                                                                   : "json");
            song.audio = audioPath;
            nameSong(song, *info, stem);
            return found(std::move(song));
        }
        default: return std::nullopt;
        }
    }

    // Each result here is final. The zip must hold exactly one pair: none and several are both
    // problems, each with its own message.
    GroupOutcome readZip(const DirEntry& entry) {
        const std::string path = join(m_dir, entry.name);
        noteRead(path);
        Result<std::vector<std::string>> members = listZipMembers(path);
        if (!members) return failed(problemOf(path, members.error() + " It is not listed."));
        const std::vector<CdgPair> pairs = findCdgPairs(*members);
        if (pairs.empty())
            return failed(problemOf(path, entry.name +
                                              " holds no MP3+CDG song (a .cdg file and an audio file of the same "
                                              "name). It is not listed."));
        if (pairs.size() > 1)
            return failed(problemOf(path, entry.name + " holds " + std::to_string(pairs.size()) +
                                              " MP3+CDG songs; the player opens a zip with one song only. It is not "
                                              "listed; unzip its songs into a folder of the library."));
        FoundSong song = songOf(entry, "zip");
        // The song's path and audio are both the zip itself; zipMember says which file inside
        // holds the sound.
        song.audio = path;
        // front() needs no check, since findCdgPairs() leaves out any .cdg without audio.
        song.zipMember = pairs.front().audio.front();
        // The title and artist come from the zip's own name, not from the names inside it.
        nameSong(song, LyricsInfo{}, stemOf(entry.name));
        return found(std::move(song));
    }

    const std::string& m_dir;
    const std::vector<DirEntry>& m_entries;
    const FileGroup& m_group;
    const std::function<void(const std::string&)>& m_fileRead;
    // The first failure remember() was given, reported when no file of the group makes a song.
    std::optional<FoundProblem> m_failed;
};

}  // namespace

// Goes by the name alone, without opening the file. The type .mid is matched before the audio
// types, so it counts as Midi here although audioRank() ranks it as well.
FileType fileTypeOf(std::string_view name) {
    const std::string type = lowerAscii(typeOf(name));
    if (type == "sbt") return FileType::Sbt;
    if (type == "cdg") return FileType::Cdg;
    if (type == "kar") return FileType::Kar;
    if (type == "mid" || type == "midi") return FileType::Midi;
    if (type == "txt") return FileType::Txt;
    if (type == "lrc") return FileType::Lrc;
    if (type == "json") return FileType::Json;
    if (type == "zip") return FileType::Zip;
    if (audioRank(name)) return FileType::Audio;
    return FileType::Other;
}

// A lower rank is better: mp3 is 0 and mid is 5. A type outside the list, such as .midi, has no
// rank and is not taken as a song's audio.
std::optional<int> audioRank(std::string_view name) {
    const std::string type = lowerAscii(typeOf(name));
    const auto found = std::find(kAudioTypes.begin(), kAudioTypes.end(), type);
    if (found == kAudioTypes.end()) return std::nullopt;
    return int(found - kAudioTypes.begin());
}

// The counterpart of typeOf(): "a/b.live.mp3" gives "b.live", and a name whose only dot leads,
// such as ".mp3", is kept whole. The result is a view into name and lives no longer than its text.
std::string_view stemOf(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::vector<FileGroup> groupFiles(const std::vector<DirEntry>& entries) {
    // A map, so that the groups come out in the order of their keys, whatever order the directory
    // was listed in.
    std::map<std::string, FileGroup> groups;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const FileType type = fileTypeOf(entries[k].name);
        if (type == FileType::Other) continue;
        // A zip keeps its extension in the key, so song.zip does not join the group of song.cdg
        // and song.mp3.
        std::string key = type == FileType::Zip ? foldCase(entries[k].name) : foldCase(stemOf(entries[k].name));
        FileGroup& group = groups[key];
        // The key is moved only after the lookup above has used it.
        group.key = std::move(key);
        group.files.push_back(k);
    }
    std::vector<FileGroup> out;
    out.reserve(groups.size());
    for (auto& [key, group] : groups) {
        // The listing order may change between scans; sorting keeps it from changing the signature
        // or which file is tried first.
        std::sort(group.files.begin(), group.files.end(),
                  [&](std::size_t a, std::size_t b) { return entries[a].name < entries[b].name; });
        // Audio on its own makes no song, so a lone song.mp3 is dropped. A lone song.mid stays,
        // because it may hold words.
        const bool words = std::any_of(group.files.begin(), group.files.end(), [&](std::size_t k) {
            const FileType type = fileTypeOf(entries[k].name);
            return type != FileType::Audio;
        });
        if (!words) continue;
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        // Names, sizes and times of all the group's files go in, audio included, so adding,
        // renaming or replacing one changes the signature without any file being read.
        for (const std::size_t k : group.files) {
            hash = mix(hash, entries[k].name);
            hash = mix(hash, entries[k].size);
            hash = mix(hash, entries[k].mtimeNs);
        }
        group.signature = hash;
        out.push_back(std::move(group));
    }
    return out;
}

// Works on member names that may hold folders, and pairs a .cdg only with audio in the same
// folder: "Disc1/a.cdg" goes with "disc1/A.mp3" but not with "a.mp3".
std::vector<CdgPair> findCdgPairs(const std::vector<std::string>& names) {
    std::vector<std::string> graphics;
    for (const std::string& name : names)
        if (fileTypeOf(name) == FileType::Cdg) graphics.push_back(name);
    std::sort(graphics.begin(), graphics.end());
    std::vector<CdgPair> pairs;
    for (const std::string& cdg : graphics) {
        const std::size_t slash = cdg.rfind('/');
        // The folder keeps its closing slash, so that folder and stem stay apart once joined: "a/"
        // and "b" give "a/b", not "ab".
        const std::string folder = slash == std::string::npos ? std::string() : cdg.substr(0, slash + 1);
        const std::string stem = foldCase(folder) + foldCase(stemOf(cdg));
        std::vector<std::string> audioNames;
        for (const std::string& name : names) {
            const std::size_t cut = name.rfind('/');
            const std::string nameFolder = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
            if (audioRank(name) && foldCase(nameFolder) + foldCase(stemOf(name)) == stem) audioNames.push_back(name);
        }
        // Thus a pair has at least one audio name, which readZip() relies on.
        if (audioNames.empty()) continue;
        // The best type comes first, and names decide between equal types, so the order within the
        // zip does not matter.
        std::stable_sort(audioNames.begin(), audioNames.end(), [](const std::string& a, const std::string& b) {
            return *audioRank(a) != *audioRank(b) ? *audioRank(a) < *audioRank(b) : a < b;
        });
        pairs.push_back({cdg, std::move(audioNames)});
    }
    return pairs;
}

GroupOutcome readGroup(const std::string& dir, const std::vector<DirEntry>& entries, const FileGroup& group,
                       const std::function<void(const std::string&)>& fileRead) {
    return GroupReader(dir, entries, group, fileRead).read();
}

}  // namespace syllabeat::library
