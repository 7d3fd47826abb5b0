#pragma once
// Internal: builds a song's syllables from the pieces other formats time, in the lyrics
// file's own conventions. A space between words belongs to the end of the syllable before
// it (other formats often put it at the start of the next one); a line that ends puts CR LF
// on its last syllable, without the spaces before it; a paragraph break leaves one empty
// line; the song's last syllable ends its line.

#include <string>
#include <utility>
#include <vector>

#include "import_support.h"
#include "interchange/song.h"

namespace syllabeat::interchange::detail {

// Keeps at most the syllables a lyrics file holds and says how many it left out, so that
// no input, however repetitive, makes it hold more than that.
class SyllableBuilder {
public:
    explicit SyllableBuilder(Warnings& warnings) : m_warnings(warnings) {}

    // An 8-bit text without line ends, sung at timeMs (by a duet's part, 0 for everyone). A
    // text of spaces only adds none.
    void add(std::string text, double timeMs, int part = 0);
    void lineBreak();
    void paragraphBreak();
    bool empty() const { return m_syllables.empty(); }
    std::vector<Syllable> finish();
    // The part of each syllable finish() gave.
    std::vector<int> takeParts() { return std::move(m_parts); }

private:
    Warnings& m_warnings;
    std::vector<Syllable> m_syllables;
    std::vector<int> m_parts;  // of each syllable
    std::size_t m_dropped = 0;
    std::size_t m_bytes = 0;
    bool m_lineOpen = false;  // a syllable was added since the last line break
};

}  // namespace syllabeat::interchange::detail
