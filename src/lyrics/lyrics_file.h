#pragma once
// The lyrics file: a 3-character tag, four header fields and text/time records, every field
// ended by the separator (code 17). A file is 8-bit (Windows-1252) text, or UTF-8 text when it
// starts with the byte-order mark EF BB BF. Texts here are UTF-8 whatever the file's
// encoding (an 8-bit file's bytes decoded through the code page, which maps all 256 one to
// one, so both kinds round-trip byte for byte); file names are UTF-8 paths.

#include <string>
#include <string_view>
#include <vector>

#include "result.h"
#include "syllable_table.h"

namespace syllabeat::lyrics {

constexpr char kFieldSeparator = '\x11';
constexpr std::string_view kNeutralTag = "SBT";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

enum class FileEncoding {
    Choose,       // for the writer: Windows-1252 when every text fits it, else UTF-8
    Windows1252,  // 8-bit; for the writer the same as Choose (a character beyond it needs UTF-8)
    Utf8,         // the byte-order mark, then UTF-8
};

// How show and check name an encoding: "Windows-1252", "UTF-8".
std::string_view encodingName(FileEncoding encoding);

struct LyricsHeader {
    std::string Tag;
    std::string Songname;
    std::string CYear;
    std::string Author;
    std::string Writer;
    bool operator==(const LyricsHeader&) const = default;
};

enum class ReadMode {
    Player,  // read only
    Editor,  // read and write: a missing file is created, empty, and stays on disk
};

// The first field that the file's end cut off, so that it lacks its separator (every field
// after it is missing too). Files the writer wrote have none.
struct CutOffField {
    enum class Kind { None, Songname, CYear, Author, Writer, RecordText, RecordTime };
    Kind kind = Kind::None;
    long record = 0;  // 1-based, for RecordText and RecordTime
    bool operator==(const CutOffField&) const = default;
};

struct ReadOutcome {
    LyricsHeader header;
    int records = 0;                                    // N, the records stored in slots 1..N (at most 10000)
    long recordsInFile = 0;                             // every record the file holds, dropped ones included
    bool endedBeforeSongname = false;                   // the file ended before the separator of Songname
    std::string fileName;                               // the file actually opened (after case matching)
    CutOffField cutOff;                                 // None when every field ended with its separator
    FileEncoding encoding = FileEncoding::Windows1252;  // Utf8 when the file starts with the mark
    // Of a UTF-8 file whose bytes are not all well-formed UTF-8: where the first malformed
    // byte lies, e.g. "record 12 (line 3 of the lyrics)"; the table is then untouched and
    // nothing else is set. Empty for a file that could be read.
    std::string malformedAt;
};

// X without its last three characters, followed by "sbt".
std::string LyricsFileName(std::string_view name);

// The first three characters of a lyrics file (fewer if it is shorter; after the mark in a
// UTF-8 file), as UTF-8. Fails when the file cannot be opened for reading.
Result<std::string> PeekTag(const std::string& lyricsFileName);

// The lyrics file name without its last three characters, followed by "MP3" when the tag is
// exactly "SBT", else by the tag.
std::string AudioFileFromTag(std::string_view lyricsFileName, std::string_view tag);

// Parses file bytes into the table (slots 1..N; at most 10000 stored, the rest read and
// dropped). A file without the mark is 8-bit and any byte sequence gives a result; a file
// with it whose bytes are not well-formed UTF-8 gives only malformedAt. A time field that parses as a
// decimal number becomes a number cell; an empty field an empty cell; anything else a text
// cell holding the field as it stands, so that saving again writes it back unchanged.
ReadOutcome parseLyrics(std::string_view bytes, Sylls& table);

// Opens (with case matching), reads and closes the file. Fails, before touching the table,
// when the file cannot be opened (or, in editor mode, created) and when a UTF-8 file is
// damaged ("song.sbt is damaged: record 12 (line 3 of the lyrics) is not valid UTF-8. ...").
Result<ReadOutcome> ReadLyricsFile(const std::string& fileName, ReadMode mode, Sylls& table);

// The time field form of a cell: a number as " 800 " ("-800 " when negative, locale decimal
// separator for a fraction), a text as it stands, empty as nothing.
std::string formatTimeField(const SlotValue& time);

// The whole file as bytes: the header (its tag first) and records 1..n, in the encoding
// asked for (see FileEncoding).
std::string serializeLyrics(const LyricsHeader& header, const Sylls& table, int n,
                            FileEncoding encoding = FileEncoding::Choose);

enum class WriteStep { Refused, Open, Header, Record, Close };

struct WriteFailure {
    WriteStep step;
    int record = 0;       // for WriteStep::Record, 1-based; else 0
    std::string message;  // UTF-8: what failed and why
};

struct WriteReport {
    std::string fileName;                // the lyrics file written or meant to be written
    std::vector<WriteFailure> failures;  // empty when the whole file was written
    bool ok() const { return failures.empty(); }
};

// Writes LyricsFileName(audioFileName) atomically: the whole file goes to a temporary file
// in the same folder, is flushed and synced, then renamed over the target (an existing file
// whose name differs only in case is replaced; a symlink stays and its file is written; the
// mode of an existing file is kept). On any failure the old file is untouched and no
// temporary file is left; the failing step and every step after it are reported (open,
// header, record k, close), so a failed open reports them all.
// Refused before anything is opened, as one WriteStep::Refused failure: a header text, a
// syllable text or a time text holding the separator or malformed UTF-8, a tag (the end of
// the audio name) the code page cannot hold, more than 10000 syllables. Texts are UTF-8; the
// file is written in `encoding` (a file read as UTF-8 stays UTF-8 when given Utf8).
// The tag written is the end of the audio name in upper case, or "SBT" when neutral; the
// header's own Tag is not written, so a header read from another file can be saved as it is.
WriteReport WriteLyricsFile(const std::string& audioFileName, bool neutral, const LyricsHeader& header,
                            const Sylls& table, int n, FileEncoding encoding = FileEncoding::Choose);

// What WriteLyricsFile would report without opening anything: its refusals and a name that
// cannot name a lyrics file. ok() when it would go on to write fileName (case matched, as
// the write would), so that a caller can ask about that file first.
WriteReport CheckLyricsWrite(const std::string& audioFileName, bool neutral, const LyricsHeader& header,
                             const Sylls& table, int n);

}  // namespace syllabeat::lyrics
