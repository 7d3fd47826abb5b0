// Names, the tag and the reader of lyrics files.
#include "lyrics_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <utility>

#include "code_page.h"
#include "file_names.h"
#include "unique_fd.h"
#include "utf8.h"

namespace syllabeat::lyrics {

std::string LyricsFileName(std::string_view name) { return dropLastChars(name, 3) + "sbt"; }

std::string AudioFileFromTag(std::string_view lyricsFileName, std::string_view tag) {
    const std::string stem = dropLastChars(lyricsFileName, 3);
    return tag == kNeutralTag ? stem + "MP3" : stem + std::string(tag);
}

std::string_view encodingName(FileEncoding encoding) {
    return encoding == FileEncoding::Utf8 ? "UTF-8" : "Windows-1252";
}

namespace {

std::string openFailure(const std::string& fileName, int error) {
    return "Cannot open the lyrics file \"" + fileName + "\": " + errnoText(error) + ".";
}

struct OpenedFile {
    UniqueFd fd;
    std::size_t size = 0;  // when it was opened
};

// Opens without blocking on a FIFO and accepts only regular files: reading a device or a
// pipe would have no end, and a folder has no bytes.
Result<OpenedFile> openRegularFile(const std::string& fileName, int flags) {
    UniqueFd fd(::open(fileName.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666));
    if (!fd.valid()) {
        return Error{openFailure(fileName, errno)};
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return Error{openFailure(fileName, errno)};
    }
    if (!S_ISREG(st.st_mode)) {
        return Error{"Cannot open the lyrics file \"" + fileName + "\": it is not a regular file."};
    }
    return OpenedFile{std::move(fd), static_cast<std::size_t>(std::max<off_t>(st.st_size, 0))};
}

// At most `limit` bytes, and never more than the file held when it was opened.
Result<std::string> readUpTo(const OpenedFile& file, const std::string& fileName, std::size_t limit) {
    const int fd = file.fd.get();
    const std::size_t size = std::min(file.size, limit);
    std::string bytes;
    try {
        bytes.resize(size);
    } catch (const std::exception&) {  // bad_alloc, length_error: never thrown past the core
        return Error{"Cannot read the lyrics file \"" + fileName + "\": it is too large to be held in memory."};
    }
    std::size_t have = 0;
    while (have < size) {
        const ssize_t got = ::read(fd, bytes.data() + have, size - have);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Error{"Cannot read the lyrics file \"" + fileName + "\": " + errnoText(errno) + "."};
        }
        if (got == 0) {
            break;  // the file shrank while we read it
        }
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    return bytes;
}

// One field: the characters up to and including the separator, or up to the end, less the
// last character (normally the separator; of a field the end cut off, its last character).
struct FieldReader {
    std::string_view bytes;
    bool utf8 = false;  // a character may take several bytes (all well-formed)
    std::size_t pos = 0;

    bool atEnd() const { return pos >= bytes.size(); }

    // Returns the field; `cut` tells whether the end came before a separator.
    std::string_view next(bool& cut) {
        const std::size_t start = pos;
        const std::size_t sep = bytes.find(kFieldSeparator, start);
        if (sep != std::string_view::npos) {
            pos = sep + 1;
            cut = false;
            return bytes.substr(start, sep - start);
        }
        pos = bytes.size();
        cut = true;
        std::size_t length = bytes.size() - start;
        if (utf8) {
            while (length > 0 && (static_cast<unsigned char>(bytes[start + length - 1]) & 0xC0) == 0x80) --length;
        }
        return bytes.substr(start, length == 0 ? 0 : length - 1);
    }
};

// A field's characters as the core holds them: UTF-8.
std::string coreText(std::string_view field, bool utf8) {
    if (utf8) return std::string(field);
    return toUtf8(field);
}

// The byte length of the first `chars` characters of well-formed UTF-8 (or 8-bit) text.
std::size_t leadingChars(std::string_view text, std::size_t chars, bool utf8) {
    if (!utf8) return std::min(chars, text.size());
    std::size_t i = 0;
    for (std::size_t c = 0; c < chars && i < text.size(); ++c) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

// Where the byte at `bad` lies, in the words of a message about the file: the header field
// or the record, with the line of the lyrics (line breaks in the texts before it, plus one).
std::string placeOf(std::string_view bytes, std::size_t bad) {
    static const char* const kHeaderFields[] = {"the tag or the song name", "the copyright / year", "the artist",
                                                "the \"edited / entered by\" text"};
    long field = 0;
    long line = 1;
    for (std::size_t i = 0; i < bad; ++i) {
        const char c = bytes[i];
        if (c == kFieldSeparator) {
            ++field;
        } else if (field >= 4 && (field - 4) % 2 == 0) {  // a syllable's text
            const bool crOfPair = c == '\r' && i + 1 < bad && bytes[i + 1] == '\n';
            if ((c == '\r' && !crOfPair) || c == '\n') ++line;
        }
    }
    if (field < 4) return kHeaderFields[field];
    const long record = (field - 4) / 2 + 1;
    const std::string where = "record " + std::to_string(record) + " (line " + std::to_string(line) + " of the lyrics)";
    return (field - 4) % 2 == 0 ? where : "the time of " + where;
}

SlotValue timeCell(std::string_view field, bool utf8) {
    if (field.empty()) {
        return SlotValue();
    }
    if (const std::optional<double> number = parseDecimal(field)) {
        return SlotValue::fromNumber(*number);
    }
    return SlotValue::fromText(coreText(field, utf8));
}

}  // namespace

Result<std::string> PeekTag(const std::string& lyricsFileName) {
    const std::string name = resolveExistingName(lyricsFileName);
    const Result<OpenedFile> file = openRegularFile(name, O_RDONLY);
    if (!file) {
        return Error{file.error()};
    }
    // Three characters of four bytes at most after the mark.
    Result<std::string> start = readUpTo(*file, name, kUtf8Mark.size() + 12);
    if (!start) {
        return start;
    }
    std::string_view bytes = *start;
    const bool utf8 = bytes.starts_with(kUtf8Mark);
    if (utf8) bytes.remove_prefix(kUtf8Mark.size());
    const std::size_t malformed = utf8 ? firstMalformedUtf8(bytes) : std::string_view::npos;
    if (malformed != std::string_view::npos) bytes = bytes.substr(0, malformed);
    return coreText(bytes.substr(0, leadingChars(bytes, 3, utf8)), utf8);
}

ReadOutcome parseLyrics(std::string_view bytes, Sylls& table) {
    using Kind = CutOffField::Kind;
    ReadOutcome outcome;
    const bool utf8 = bytes.starts_with(kUtf8Mark);
    if (utf8) {
        outcome.encoding = FileEncoding::Utf8;
        bytes.remove_prefix(kUtf8Mark.size());
        if (const std::size_t bad = firstMalformedUtf8(bytes); bad != std::string_view::npos) {
            outcome.malformedAt = placeOf(bytes, bad);
            return outcome;
        }
    }
    FieldReader reader{bytes, utf8};
    const auto noteCut = [&outcome](bool cut, Kind kind, long record) {
        if (cut && outcome.cutOff.kind == Kind::None) {
            outcome.cutOff = CutOffField{kind, record};
        }
    };

    bool cut = false;
    const std::string_view first = reader.next(cut);
    outcome.endedBeforeSongname = cut;
    noteCut(cut, Kind::Songname, 0);
    const std::size_t tagLength = leadingChars(first, 3, utf8);
    outcome.header.Tag = coreText(first.substr(0, tagLength), utf8);
    outcome.header.Songname = coreText(first.substr(tagLength), utf8);

    std::string* const rest[] = {&outcome.header.CYear, &outcome.header.Author, &outcome.header.Writer};
    const Kind restKinds[] = {Kind::CYear, Kind::Author, Kind::Writer};
    for (std::size_t i = 0; i < 3; ++i) {
        *rest[i] = coreText(reader.next(cut), utf8);
        noteCut(cut, restKinds[i], 0);
    }

    long k = 0;
    while (!reader.atEnd()) {
        ++k;
        bool textCut = false;
        bool timeCut = false;
        const std::string_view text = reader.next(textCut);
        const std::string_view time = reader.next(timeCut);
        noteCut(textCut, Kind::RecordText, k);
        noteCut(timeCut, Kind::RecordTime, k);
        if (k <= kMaxRecords) {
            table.SetText(static_cast<int>(k), SlotValue::fromText(coreText(text, utf8)));
            table.SetTime(static_cast<int>(k), timeCell(time, utf8));
        }
    }
    outcome.recordsInFile = k;
    outcome.records = static_cast<int>(std::min<long>(k, kMaxRecords));
    return outcome;
}

Result<ReadOutcome> ReadLyricsFile(const std::string& fileName, ReadMode mode, Sylls& table) {
    const std::string name = resolveExistingName(fileName);
    const int flags = mode == ReadMode::Editor ? (O_RDWR | O_CREAT) : O_RDONLY;
    Result<OpenedFile> file = openRegularFile(name, flags);
    if (!file) {
        return Error{file.error()};
    }
    Result<std::string> bytes = readUpTo(*file, name, static_cast<std::size_t>(-1));
    if (!bytes) {
        return Error{bytes.error()};
    }
    file.value().fd.close();
    ReadOutcome outcome = parseLyrics(*bytes, table);
    if (!outcome.malformedAt.empty()) {
        return Error{name + " is damaged: " + outcome.malformedAt +
                     " is not valid UTF-8. Nothing was read from it; mend that place with a text editor that "
                     "shows UTF-8, or open a copy saved before."};
    }
    outcome.fileName = name;
    return outcome;
}

}  // namespace syllabeat::lyrics
