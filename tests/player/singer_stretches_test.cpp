// A merged duet's parts by syllable into the stretches of the lyrics text each singer sings.
#include <gtest/gtest.h>

#include <array>

#include "player/singer_stretches.h"

namespace syllabeat::player {
namespace {

// Checks how a table of syllables, with a part number for each, becomes runs of text for the
// singers. tableOf fills the table from slot 1, and the test compares the start, length and part
// of each run with cases over one five-syllable text.
lyrics::Sylls tableOf(const std::vector<std::string>& texts) {
    lyrics::Sylls table;
    int slot = 1;
    for (const std::string& text : texts) table.SetText(slot++, lyrics::SlotValue::fromText(text));
    return table;
}

TEST(SingerStretches, JoinsEachSingersSyllablesInARowInTheTextsOffsets) {
    // "Sun ny\r\nRain y\r\nBoth\r\n"
    const lyrics::Sylls table = tableOf({"Sun ", "ny\r\n", "Rain ", "y\r\n", "Both\r\n"});
    struct Case {
        const char* what;
        int records;
        std::vector<int> parts;
        std::vector<std::array<long, 3>> stretches;  // start, length, part
    };
    // The syllables take 4, 4, 5, 3 and 6 characters, \r\n counting as two, so they start at 0, 4,
    // 8, 13 and 16. With 3 records the second run ends after "Rain ", 5 long instead of 8.
    const Case cases[] = {
        {"a duet", 5, {1, 1, 2, 2, 0}, {{0, 8, 1}, {8, 8, 2}, {16, 6, 0}}},
        {"a song of one singer", 5, {}, {}},
        {"only the song's own slots", 3, {1, 1, 2, 2, 0}, {{0, 8, 1}, {8, 5, 2}}},
        {"a singer back after the other", 5, {1, 2, 2, 1, 1}, {{0, 4, 1}, {4, 9, 2}, {13, 9, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::array<long, 3>> found;
        for (const ui::LyricsBox::Singer& s : singerStretches(table, c.records, c.parts))
            found.push_back({s.start, s.length, s.part});
        EXPECT_EQ(found, c.stretches);
    }
}

}  // namespace
}  // namespace syllabeat::player
