#pragma once
// Internal helpers the importers share: how they give up, how they report what they mended,
// and how UTF-8 (or legacy 8-bit) text becomes the core's UTF-8 text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace syllabeat::interchange::detail {

// Thrown inside an importer to stop it; importText turns it into the Result's message.
struct ImportFailure {
    std::string message;
};

// A bounded list of warnings, so a file full of garbage cannot fill memory with them.
class Warnings {
public:
    static constexpr std::size_t kMaxKept = 50;
    void add(std::string message);
    // The kept warnings, then one line that counts the ones left out.
    std::vector<std::string> take();

private:
    std::vector<std::string> m_kept;
    std::size_t m_dropped = 0;
};

bool isValidUtf8(std::string_view text);
bool hasNonAscii(std::string_view text);

// The lines of a text file; CR LF, CR and LF all end a line; a last line without an end
// counts, an empty text has no lines.
std::vector<std::string_view> splitLines(std::string_view text);

std::string_view trimSpaces(std::string_view text);  // spaces and tabs on both sides

// Turns pieces of a file's text into the core's UTF-8 texts. A file that is valid UTF-8 is
// read as UTF-8 and its characters are kept as they are, in any script; any other file is
// 8-bit text in a code page: Windows-1252 (older files are often written so) unless the
// import names another through iconv.
class TextDecoder {
public:
    // codePage: the iconv name of an 8-bit file's encoding; empty for Windows-1252.
    explicit TextDecoder(bool utf8, std::string codePage = {}) : m_utf8(utf8), m_codePage(std::move(codePage)) {}
    bool utf8() const { return m_utf8; }
    // `where` starts the message when the piece is no text of its encoding: "Line 12",
    // "Track 2 at 00:12.30".
    std::string text(std::string_view piece, const std::string& where) const;

private:
    bool m_utf8;
    std::string m_codePage;
};

// Whether an iconv name is read through the lyrics core's own Windows-1252 table, which maps
// all 256 bytes (files that say ISO-8859-1 are mostly Windows-1252, as web browsers also
// take them).
bool isWindows1252(const std::string& iconvName);

// "Line 12": where a text file's importer names a place.
std::string lineName(int lineNumber);

// The warning of an import that kept only the first syllables a lyrics file holds.
std::string keptFirstSyllables(std::size_t syllablesInFile);

// "mm:ss.xx", rounded to the hundredth, as an LRC tag writes a time and as messages name one;
// minutes grow past two digits when they must, a time before the start gets a "-".
std::string describeTime(double timeMs);

}  // namespace syllabeat::interchange::detail
