#pragma once
// Internal helpers the importers share: how they give up, how they report what they mended,
// and how UTF-8 (or legacy 8-bit) text becomes the lyrics file's bytes.

#include <cstddef>
#include <set>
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

// Turns pieces of a file's text into 8-bit bytes. A file that is valid UTF-8 is read as
// UTF-8; any other file is taken as Windows-1252 bytes already (older files are often
// written so). In UTF-8, a character the code page cannot hold is replaced by its
// compatibility equivalent when the code page has one, with a warning for each character
// replaced in each place; otherwise it stops the import, naming the character and the place.
class TextDecoder {
public:
    // Without warnings to report to, nothing is replaced: the first such character refuses.
    explicit TextDecoder(bool utf8, Warnings* warnings = nullptr) : m_utf8(utf8), m_warnings(warnings) {}
    // For a whole file: UTF-8 when it is valid UTF-8.
    static TextDecoder forFile(std::string_view wholeFile, Warnings& warnings) {
        return TextDecoder(isValidUtf8(wholeFile), &warnings);
    }
    bool utf8() const { return m_utf8; }
    // `where` starts the message: "Line 12", "Track 2 at 00:12.30".
    std::string bytes(std::string_view text, const std::string& where);

private:
    bool m_utf8;
    Warnings* m_warnings;
    std::set<std::pair<std::string, std::string>> m_reported;  // place and replaced text, warned once
};

// "Line 12": where a text file's importer names a place.
std::string lineName(int lineNumber);

// The warning of an import that kept only the first syllables a lyrics file holds.
std::string keptFirstSyllables(std::size_t syllablesInFile);

// "mm:ss.xx", rounded to the hundredth, as an LRC tag writes a time and as messages name one;
// minutes grow past two digits when they must, a time before the start gets a "-".
std::string describeTime(double timeMs);

}  // namespace syllabeat::interchange::detail
