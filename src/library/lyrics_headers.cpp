/*
 * Turns one lyrics file into a title, an artist and an audio path. The file's kind picks a reader:
 * the line-based formats get their text through headerText, the tagged format splits raw bytes
 * itself, and both start from readPrefix, which caps how much is read; MIDI and JSON go through
 * the importer instead. A failure comes back as an Error whose sentence starts with the file's
 * name, while a file that is merely no song can come back as a success with isSong false. No state
 * is kept between calls.
 */
#include "library/lyrics_headers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "interchange/import_support.h"
#include "interchange/interchange.h"
#include "interchange/text_encoding.h"
#include "lyrics/code_page.h"
#include "lyrics/lyrics_file.h"
#include "lyrics/unique_fd.h"
#include "lyrics/utf8.h"

namespace syllabeat::library {

namespace {

using lyrics::Error;
using lyrics::Result;

// A header longer than this is no header: the readers look no further.
constexpr std::size_t kHeaderBytes = 16 * 1024;

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// Strips spaces, tabs and carriage returns, so lines cut at the newline of a CRLF file lose their
// leftover '\r'. The result is a view into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Text of a file that may be UTF-8 or 8-bit: UTF-8 when it is well formed, else the code page.
std::string asUtf8(std::string_view bytes) {
    // Plain ASCII is well formed UTF-8, so it is copied unchanged; a single malformed byte sends
    // the whole text through the code page.
    if (lyrics::firstMalformedUtf8(bytes) == std::string_view::npos) return std::string(bytes);
    return lyrics::toUtf8(bytes);
}

bool startsWithUtf16Mark(std::string_view bytes) {
    return bytes.size() >= 2 &&
           ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

// The text of a header: the prefix's bytes after any mark, UTF-16 converted. A prefix that
// cuts the file short may end inside a character: its last line is not used.
Result<std::string> headerText(const std::string& path) {
    Result<std::string> bytes = readPrefix(path, kHeaderBytes);
    if (!bytes) return Error{bytes.error()};
    // UTF-16 text is read again from the start of the file with the importer's larger limit, and
    // the new bytes replace the 16 KB prefix.
    if (startsWithUtf16Mark(*bytes)) {
        bytes = readPrefix(path, interchange::kMaxImportBytes);
        if (!bytes) return Error{bytes.error()};
    }
    // The decoder reports damage by throwing ImportFailure. It is turned into an Error here, so
    // the callers only have to check the Result.
    try {
        const interchange::detail::FileText text = interchange::detail::decodeFileText(*bytes);
        return asUtf8(text.text());
    } catch (const interchange::detail::ImportFailure& failure) {
        return Error{fileNameOf(path) + " is damaged: " + failure.message};
    }
}

// Hands over one trimmed line at a time until the callback returns false or the text ends.
// "a\nb\n" gives "a" and "b" and no empty third line, because the loop stops once nothing is left
// after the last newline.
template <typename Each>
void forEachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (!each(trimmed(text.substr(0, end)))) return;
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

// Only the text is folded, and only its ASCII letters, so the start must be given in upper case:
// "ti:x" matches "TI:", but nothing with a letter would match "ti:".
bool startsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t k = 0; k < start.size(); ++k) {
        char c = text[k];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != start[k]) return false;
    }
    return true;
}

// Resolves a named audio file against the lyrics file's folder: "a.mp3" named by "/songs/a.txt"
// becomes "/songs/a.mp3". An absolute path stays as it is and an empty name stays empty, since
// joining it would give the folder itself. The path is not normalised, and whether the file exists
// is not checked.
std::string besideFile(const std::string& lyricsPath, std::string_view named) {
    if (named.empty()) return {};
    const std::filesystem::path given{std::string(named)};
    if (given.is_absolute()) return given.string();
    return (std::filesystem::path(folderOf(lyricsPath)) / given).string();
}

Result<LyricsInfo> readSbt(const std::string& path) {
    Result<std::string> bytes = readPrefix(path, kHeaderBytes);
    if (!bytes) return Error{bytes.error()};
    if (bytes->empty())
        return Error{fileNameOf(path) + " is empty: it holds no lyrics, not even the tag that names its audio file."};
    std::string_view view = *bytes;
    const bool utf8 = view.substr(0, lyrics::kUtf8Mark.size()) == lyrics::kUtf8Mark;
    if (utf8) view.remove_prefix(lyrics::kUtf8Mark.size());
    // The header: the tag's three characters, then Songname, CYear, Author and Writer, each
    // ended by the separator. Only the part before the fourth separator is needed.
    std::size_t end = 0;
    // Each pass moves on to the next separator. When the prefix holds fewer than four, end becomes
    // npos, the loop stops and the header is everything that was read.
    for (int field = 0; field < 4 && end != std::string_view::npos; ++field) {
        end = view.find(lyrics::kFieldSeparator, end == 0 ? 0 : end + 1);
    }
    std::string_view header = view.substr(0, end);
    std::string text;
    if (utf8) {
        const std::size_t bad = lyrics::firstMalformedUtf8(header);
        // A cut at the end of the prefix may split a character; only an inner fault counts.
        if (bad != std::string_view::npos && (end != std::string_view::npos || header.size() - bad > 3))
            return Error{fileNameOf(path) + " is damaged: its header is not valid UTF-8."};
        text = std::string(header.substr(0, bad));
    } else {
        // The fields are split only after conversion, by searching for the same separator, so this
        // relies on the code page leaving that byte unchanged.
        text = lyrics::toUtf8(header);
    }
    // The tag is three characters.
    std::size_t tagBytes = 0;
    // Counts characters, not bytes: a tag with one two-byte character and two ASCII ones takes
    // four bytes. Text shorter than three characters ends the loop early.
    for (int k = 0; k < 3 && tagBytes < text.size(); ++k) tagBytes += lyrics::decodeUtf8(text, tagBytes).length;
    const std::string tag = text.substr(0, tagBytes);
    std::string_view fields = std::string_view(text).substr(tagBytes);
    std::string parts[4];
    for (int k = 0; k < 4; ++k) {
        const std::size_t cut = fields.find(lyrics::kFieldSeparator);
        parts[k] = std::string(trimmed(fields.substr(0, cut)));
        // Fields that are not there stay empty. Without this break, cut + 1 would wrap to 0 and
        // the last field would be repeated in the remaining parts.
        if (cut == std::string_view::npos) break;
        fields.remove_prefix(cut + 1);
    }
    LyricsInfo info;
    info.title = parts[0];
    info.artist = parts[2];
    info.audio = lyrics::AudioFileFromTag(path, tag);
    return info;
}

// A song needs both a known tag and a first line after the header that starts like a note.
// Anything else is returned with isSong false rather than as an Error, because a .txt file may be
// any text.
Result<LyricsInfo> readUltraStar(const std::string& path) {
    Result<std::string> text = headerText(path);
    if (!text) return Error{text.error()};
    LyricsInfo info;
    bool tags = false;
    bool notes = false;
    forEachLine(*text, [&](std::string_view line) {
        if (line.empty()) return true;
        if (line.front() == '#') {
            // The first colon ends the key, so "#TITLE:Part 2: Live" keeps "Part 2: Live" as its
            // value. A '#' line without a colon is skipped and does not end the header.
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) return true;
            const std::string_view key = line.substr(1, colon - 1);
            const std::string value{trimmed(line.substr(colon + 1))};
            // The size check makes the prefix match an exact one, so a longer key such as
            // TITLESORT does not overwrite the title. When a tag is repeated, the last one wins.
            if (startsWithNoCase(key, "TITLE") && key.size() == 5) info.title = value, tags = true;
            if (startsWithNoCase(key, "ARTIST") && key.size() == 6) info.artist = value, tags = true;
            if ((startsWithNoCase(key, "MP3") && key.size() == 3) ||
                (startsWithNoCase(key, "AUDIO") && key.size() == 5))
                info.audio = besideFile(path, value), tags = true;
            return true;
        }
        // The first line after the header: an UltraStar song goes on with its notes.
        notes = std::string_view(":*FRGgP-E").find(line.front()) != std::string_view::npos;
        return false;
    });
    info.isSong = tags && notes;
    return info;
}

// A digit right after the bracket tells "[00:12.50]words" from a tag such as "[ar:Name]"; the rest
// of the time is not checked.
bool isTimeTag(std::string_view line) { return line.size() > 3 && line[0] == '[' && line[1] >= '0' && line[1] <= '9'; }

Result<LyricsInfo> readLrc(const std::string& path) {
    Result<std::string> text = headerText(path);
    if (!text) return Error{text.error()};
    LyricsInfo info;
    bool timed = false;
    forEachLine(*text, [&](std::string_view line) {
        // The first timed line ends the search, so tags placed after it are not read.
        if (isTimeTag(line)) {
            timed = true;
            return false;
        }
        // More than four characters means at least three between the brackets, room for "TI:" or
        // "AR:". "[ti:Blue]" leaves "ti:Blue", and dropping three characters gives "Blue".
        if (line.size() > 4 && line.front() == '[' && line.back() == ']') {
            const std::string_view inner = line.substr(1, line.size() - 2);
            if (startsWithNoCase(inner, "TI:")) info.title = std::string(trimmed(inner.substr(3)));
            if (startsWithNoCase(inner, "AR:")) info.artist = std::string(trimmed(inner.substr(3)));
        }
        return true;
    });
    if (!timed)
        return Error{fileNameOf(path) + " holds no timed lines in its first " + std::to_string(kHeaderBytes / 1024) +
                     " KB, so it is no LRC song."};
    return info;
}

Result<LyricsInfo> readImported(const std::string& path, LyricsKind kind) {
    Result<interchange::Song> song =
        interchange::importFile(path, interchange::Format::Unknown, interchange::ImportOptions{interchange::kAllParts});
    if (!song) return Error{fileNameOf(path) + " could not be read: " + song.error()};
    LyricsInfo info;
    info.title = std::string(trimmed(song->header.Songname));
    info.artist = std::string(trimmed(song->header.Author));
    if (kind == LyricsKind::Midi)
        info.audio = path;
    else
        info.audio = besideFile(path, song->audio);
    if (song->syllables.empty()) {
        // Most MIDI files are music without words.
        if (kind == LyricsKind::Midi && std::filesystem::path(path).extension() != ".kar" &&
            std::filesystem::path(path).extension() != ".KAR")
            info.isSong = false;
        else
            return Error{fileNameOf(path) + " holds no lyrics."};
    }
    return info;
}

}  // namespace

// Reads until the limit or the end of the file, growing the buffer fourfold so that short files
// stay cheap: a 16 KB limit takes 4096 bytes, then 16384. A limit of 0 gives an empty string
// without reading.
Result<std::string> readPrefix(const std::string& path, std::size_t limit) {
    lyrics::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return Error{fileNameOf(path) + " could not be opened: " + lyrics::errnoText(errno) + "."};
    std::string bytes(std::min<std::size_t>(limit, 4096), '\0');
    std::size_t have = 0;
    while (true) {
        if (have == bytes.size()) {
            if (bytes.size() >= limit) break;
            bytes.resize(std::min(limit, bytes.size() * 4));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
        // A signal may interrupt the read before any byte arrives; that is no failure, so the read
        // is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Error{fileNameOf(path) + " could not be read: " + lyrics::errnoText(errno) + "."};
        if (got == 0) break;
        have += std::size_t(got);
    }
    // Cuts off the zero bytes of the buffer that no read has filled.
    bytes.resize(have);
    return bytes;
}

Result<LyricsInfo> readLyricsInfo(const std::string& path, LyricsKind kind) {
    switch (kind) {
    case LyricsKind::Sbt: return readSbt(path);
    case LyricsKind::UltraStar: return readUltraStar(path);
    case LyricsKind::Lrc: return readLrc(path);
    case LyricsKind::Midi:
    case LyricsKind::Json: return readImported(path, kind);
    }
    // The switch has no default, so a compiler can warn when a new kind is left out; this line
    // answers for a value outside the enumerators.
    return Error{fileNameOf(path) + " is of no lyrics type the library reads."};
}

}  // namespace syllabeat::library
