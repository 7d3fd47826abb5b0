// The lyrics file writer: refuses what cannot be stored, then replaces the file atomically,
// reporting the steps (open, header, record k, close) that failed.
#include <algorithm>
#include <optional>
#include <vector>

#include "atomic_file.h"
#include "code_page.h"
#include "file_names.h"
#include "lyrics_file.h"
#include "utf8.h"
#include "write_options.h"

namespace syllabeat::lyrics {

namespace {

// UTF-8 text as the code page's bytes; called only for text that fits it.
void appendCodePage(std::string& out, std::string_view utf8) {
    // Each pass takes one character and moves i past it, so decoded.length must be at least 1 even
    // for malformed bytes or the loop would not end. Example: "é" is the bytes C3 A9, decodes to
    // U+00E9, goes out as the single byte E9, and i moves on by 2.
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out.push_back(utf8[i++]);
            continue;
        }
        const DecodedChar decoded = decodeUtf8(utf8, i);
        const std::optional<unsigned char> byte = decoded.valid ? byteOf(decoded.codePoint) : std::nullopt;
        // The fallback copies the byte at i as it stands, so that one byte goes out for each
        // decoded step even when no code page byte was found.
        out.push_back(byte ? static_cast<char>(*byte) : utf8[i]);
        i += decoded.length;
    }
}

// Header texts and record texts both pass through here with the one flag serialize works out, so a
// file never mixes two encodings.
void appendText(std::string& out, std::string_view utf8, bool asUtf8) {
    if (asUtf8) {
        out.append(utf8);
    } else {
        appendCodePage(out, utf8);
    }
}

// Appends in place, so that a save copies no time text.
void appendTimeField(std::string& out, const SlotValue& time, bool asUtf8 = true) {
    if (time.isText()) {
        appendText(out, time.text(), asUtf8);  // as it stands
    } else if (time.isNumber()) {
        const std::string digits = AsText(time);
        // The empty test guards front(), which must not be called on an empty string. A minus sign
        // takes the place of the leading space: 800 gives " 800 ", -800 gives "-800 ".
        // parseDecimal skips these spaces, so the number reads back the same.
        if (digits.empty() || digits.front() != '-') {
            out.push_back(' ');
        }
        out.append(digits).push_back(' ');
    }
    // empty: nothing
}

// The finished bytes together with the offsets that let WriteLyricsFile turn a count of bytes
// written into the step that failed. Offsets count from the start of the file, mark included.
// recordEnds rises strictly, since each record adds at least its two separators, and the binary
// search over it relies on that.
struct Serialized {
    std::string bytes;
    std::size_t headerEnd = 0;
    std::vector<std::size_t> recordEnds;  // end offset of record k at [k-1]
};

// The view points into the cell for a text and into scratch otherwise, so it must be used up
// before the next call with the same scratch and before the table changes. Text cells are thus
// never copied.
std::string_view textOf(const SlotValue* cell, std::string& scratch) {
    if (cell->isText()) {
        return cell->text();
    }
    scratch = AsText(*cell);
    return scratch;
}

// Whether the file must be UTF-8: asked for, or a text the code page cannot hold. An 8-bit
// file must not start with the mark's three bytes either ("ï»¿" as its tag), or it would read
// back as UTF-8.
bool needsUtf8(FileEncoding encoding, std::string_view tag, const LyricsHeader& header, const Sylls& table, int n) {
    if (encoding == FileEncoding::Utf8) return true;
    for (const std::string_view text : {tag, std::string_view(header.Songname), std::string_view(header.CYear),
                                        std::string_view(header.Author), std::string_view(header.Writer)}) {
        if (!fitsCodePage(text)) return true;
    }
    // Only text cells are tested, and text() may be called on no other kind. n must already be
    // within 0..10000, because TextAt returns nullptr past the last slot and the result is
    // dereferenced unchecked.
    for (int k = 1; k <= n; ++k) {
        const SlotValue* text = table.TextAt(k);
        const SlotValue* time = table.TimeAt(k);
        if ((text->isText() && !fitsCodePage(text->text())) || (time->isText() && !fitsCodePage(time->text())))
            return true;
    }
    std::string start;
    appendCodePage(start, tag);
    appendCodePage(start, header.Songname.substr(0, kUtf8Mark.size()));
    return start.starts_with(kUtf8Mark);
}

// The header's texts after `tag`, which is the header's own tag or the one a save chose.
Serialized serialize(std::string_view tag, const LyricsHeader& header, const Sylls& table, int n,
                     FileEncoding encoding) {
    // Must come before needsUtf8 and the loops below: they dereference TextAt and TimeAt, which
    // are non-null only for existing slots.
    n = std::clamp(n, 0, kMaxRecords);
    const bool utf8 = needsUtf8(encoding, tag, header, table, n);
    Serialized out;
    // Only a reservation, so a low guess costs a reallocation and nothing else. The 7 covers the
    // three mark bytes and the four header separators; the 10 for each record covers its two
    // separators and eight bytes of time field.
    std::size_t estimate =
        tag.size() + header.Songname.size() + header.CYear.size() + header.Author.size() + header.Writer.size() + 7;
    for (int k = 1; k <= n; ++k) {
        estimate += static_cast<std::size_t>(table.textLength(k)) + 10;
    }
    out.bytes.reserve(estimate);
    out.recordEnds.reserve(static_cast<std::size_t>(n));

    if (utf8) out.bytes.append(kUtf8Mark);
    // No separator stands between tag and song name: the tag is told apart by its length of three
    // characters alone. Tag "SBT" with the name "Hello" starts the file as "SBTHello", then code
    // 17.
    for (const std::string_view text : {tag, std::string_view(header.Songname)}) appendText(out.bytes, text, utf8);
    out.bytes.push_back(kFieldSeparator);
    for (const std::string* text : {&header.CYear, &header.Author, &header.Writer}) {
        appendText(out.bytes, *text, utf8);
        out.bytes.push_back(kFieldSeparator);
    }
    // One past the last header separator. With tag "SBT", song name "Hi" and the other fields
    // empty this is 5 + 4 = 9, or 12 with the mark.
    out.headerEnd = out.bytes.size();

    std::string scratch;
    for (int k = 1; k <= n; ++k) {
        appendText(out.bytes, textOf(table.TextAt(k), scratch), utf8);
        out.bytes.push_back(kFieldSeparator);
        appendTimeField(out.bytes, *table.TimeAt(k), utf8);
        out.bytes.push_back(kFieldSeparator);
        out.recordEnds.push_back(out.bytes.size());
    }
    return out;
}

std::string separatorRefusal(const std::string& what) {
    return what + " holds the field separator (" + describeCharacter(U'\x11') +
           "), which a lyrics file cannot store. Nothing was saved.";
}

// A separator inside a text would end its field early and shift every field after it: a syllable
// "a", code 17, "b" would read back as the text "a" with the time "b".
bool holdsSeparator(std::string_view text) { return text.find(kFieldSeparator) != std::string_view::npos; }

std::string malformedRefusal(const std::string& what) {
    return what + " is not valid UTF-8 text, so a lyrics file cannot store it. Nothing was saved.";
}

bool malformed(std::string_view text) { return firstMalformedUtf8(text) != std::string_view::npos; }

// The first field that cannot be stored, or "" when all can.
std::string findRefusal(const LyricsHeader& header, const Sylls& table, int n) {
    // Named as the editor's labels name their boxes, which is where the user can change them.
    const std::pair<const char*, std::string_view> fields[] = {{"The song's name", header.Songname},
                                                               {"The copyright / year", header.CYear},
                                                               {"The artist", header.Author},
                                                               {"The \"Edited / entered by\" text", header.Writer}};
    // header.Tag is not among the fields, since a save writes the tag that checkedTag picks and
    // tests itself.
    for (const auto& [name, text] : fields) {
        if (holdsSeparator(text)) {
            return separatorRefusal(name);
        }
        if (malformed(text)) {
            return malformedRefusal(name);
        }
    }
    // Number and empty cells are passed over by the isText() tests, which must stand first in each
    // condition because text() requires a text cell. The caller has to rule out n above 10000
    // beforehand.
    for (int k = 1; k <= n; ++k) {
        const SlotValue* text = table.TextAt(k);
        if (text->isText() && holdsSeparator(text->text())) {
            return separatorRefusal("Syllable " + std::to_string(k));
        }
        if (text->isText() && malformed(text->text())) {
            return malformedRefusal("Syllable " + std::to_string(k));
        }
        const SlotValue* time = table.TimeAt(k);
        if (time->isText() && holdsSeparator(time->text())) {
            return separatorRefusal("The time of syllable " + std::to_string(k));
        }
        if (time->isText() && malformed(time->text())) {
            return malformedRefusal("The time of syllable " + std::to_string(k));
        }
    }
    return {};
}

void refuse(WriteReport& report, std::string message) {
    report.failures.push_back(WriteFailure{WriteStep::Refused, 0, std::move(message)});
}

// A step that failed makes every later step fail too: the file they belong to is not saved.
void failFrom(WriteReport& report, WriteStep first, int firstRecord, int n, const std::string& message) {
    // Example with n = 3 and a failure in record 2: record 2 gets the bare message, then record 3
    // and the close step get "... was not saved: " plus that message. Steps before the failing one
    // are not listed.
    const std::string later = " was not saved: " + message;
    if (first == WriteStep::Open) {
        report.failures.push_back(WriteFailure{WriteStep::Open, 0, message});
        report.failures.push_back(WriteFailure{WriteStep::Header, 0, "The header" + later});
        // The firstRecord passed in counts only for WriteStep::Record. Open and Header overwrite
        // it so that all records are listed, and Close skips the record loop, which is why those
        // callers can pass 0.
        firstRecord = 1;
    } else if (first == WriteStep::Header) {
        report.failures.push_back(WriteFailure{WriteStep::Header, 0, message});
        firstRecord = 1;
    }
    if (first != WriteStep::Close) {
        for (int k = firstRecord; k <= n; ++k) {
            // After a failed open or header, record 1 is merely a follower, so being first in the
            // loop is not enough to carry the bare message.
            const bool culprit = first == WriteStep::Record && k == firstRecord;
            report.failures.push_back(
                WriteFailure{WriteStep::Record, k, culprit ? message : "Record " + std::to_string(k) + later});
        }
    }
    report.failures.push_back(
        WriteFailure{WriteStep::Close, 0, first == WriteStep::Close ? message : "The file" + later});
}

}  // namespace

std::string formatTimeField(const SlotValue& time) {
    std::string field;
    appendTimeField(field, time);
    return field;
}

std::string serializeLyrics(const LyricsHeader& header, const Sylls& table, int n, FileEncoding encoding) {
    // Uses the header's own tag, where a save chooses one from the audio name, and runs none of
    // the refusal checks. A count outside 0..10000 is clamped here instead of refused.
    return serialize(header.Tag, header, table, n, encoding).bytes;
}

namespace {

// Every check that needs no file: on a refusal (or a name that cannot name a lyrics file)
// report holds it and the result is empty, else the result is the tag to write.
std::optional<std::string> checkedTag(WriteReport& report, const std::string& audioFileName, bool neutral,
                                      const LyricsHeader& header, const Sylls& table, int n) {
    // Everything that would make the file read back wrong is refused before anything is opened.
    if (n > kMaxRecords) {
        // This check has to precede findRefusal, which dereferences the cells of slots 1..n and
        // would get nullptr past slot 10000.
        refuse(report, "There are " + std::to_string(n) + " syllables; a lyrics file holds at most " +
                           std::to_string(kMaxRecords) + ". Nothing was saved.");
        return std::nullopt;
    }
    if (std::string refusal = findRefusal(header, table, n); !refusal.empty()) {
        refuse(report, std::move(refusal));
        return std::nullopt;
    }

    // Three characters are needed because LyricsFileName replaces the last three and the tag is
    // made from them. A bad name is reported as a failed open with all its later steps, not as a
    // refusal.
    if (charCount(audioFileName) < 3 || audioFileName.find('\0') != std::string::npos) {
        failFrom(report, WriteStep::Open, 0, n,
                 "The audio file name \"" + audioFileName + "\" cannot name a lyrics file.");
        return std::nullopt;
    }
    std::string tag(kNeutralTag);
    if (!neutral) {
        const std::string end = lastChars(audioFileName, 3);
        // The conversion serves only as a test and its bytes are dropped: the tag stays UTF-8 and
        // serialize encodes it with the other texts. For "song.mp3" the end "mp3" passes and the
        // tag becomes "MP3".
        if (Result<std::string> bytes = fromUtf8(end); !bytes) {
            refuse(report, "The end of the audio file name cannot be the lyrics file's tag. " + bytes.error() +
                               " Nothing was saved.");
            return std::nullopt;
        }
        tag = upperCase(end);
        if (holdsSeparator(tag)) {
            refuse(report, separatorRefusal("The tag, the end of the audio file name,"));
            return std::nullopt;
        }
    }
    return tag;
}

}  // namespace

WriteReport CheckLyricsWrite(const std::string& audioFileName, bool neutral, const LyricsHeader& header,
                             const Sylls& table, int n) {
    WriteReport report;
    // Set before the checks so that a refused report still names the file that was meant; the name
    // is matched to an existing file only once the checks pass.
    report.fileName = LyricsFileName(audioFileName);
    if (checkedTag(report, audioFileName, neutral, header, table, std::max(n, 0))) {
        report.fileName = resolveExistingName(report.fileName);
    }
    return report;
}

WriteReport WriteLyricsFile(const WriteOptions& options, const std::string& audioFileName, bool neutral,
                            const LyricsHeader& header, const Sylls& table, int n, FileEncoding encoding) {
    WriteReport report;
    report.fileName = LyricsFileName(audioFileName);
    // Done before checkedTag so that the checks, the serializer and failFrom all work with the
    // same count; a negative n saves a file with a header and no records.
    n = std::max(n, 0);
    const std::optional<std::string> tag = checkedTag(report, audioFileName, neutral, header, table, n);
    if (!tag) return report;

    report.fileName = resolveExistingName(report.fileName);
    // The whole file is built in memory before the disk is touched, so its offsets are at hand to
    // interpret a partial write.
    const Serialized file = serialize(*tag, header, table, n, encoding);
    // finalTarget is applied to the write alone; report.fileName keeps the name from before that
    // step.
    const AtomicWriteResult result =
        replaceFileAtomically(finalTarget(report.fileName), file.bytes, options.syncToDisk);

    using Failed = AtomicWriteResult::Failed;
    switch (result.failed) {
    case Failed::Nothing: break;
    case Failed::Open: failFrom(report, WriteStep::Open, 0, n, result.message); break;
    case Failed::Write:
        // Strictly less: when bytesWritten equals headerEnd the header went out whole, and the
        // failure belongs to what follows it.
        if (result.bytesWritten < file.headerEnd) {
            failFrom(report, WriteStep::Header, 0, n, result.message);
        } else {
            // Finds the first record whose end lies beyond the bytes written, that is, the first
            // one not written whole. With record ends 20 and 31, 25 bytes or exactly 20 give
            // record 2. All 31 give record 3, which is past n = 2, so the failure is put down to
            // the close step.
            const auto it = std::upper_bound(file.recordEnds.begin(), file.recordEnds.end(), result.bytesWritten);
            const int record = static_cast<int>(it - file.recordEnds.begin()) + 1;
            failFrom(report, record <= n ? WriteStep::Record : WriteStep::Close, record, n, result.message);
        }
        break;
    case Failed::Close: failFrom(report, WriteStep::Close, 0, n, result.message); break;
    }
    return report;
}

WriteReport WriteLyricsFile(const std::string& audioFileName, bool neutral, const LyricsHeader& header,
                            const Sylls& table, int n, FileEncoding encoding) {
    return WriteLyricsFile(WriteOptions{}, audioFileName, neutral, header, table, n, encoding);
}

}  // namespace syllabeat::lyrics
