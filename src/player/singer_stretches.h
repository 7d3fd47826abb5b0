#pragma once
// Where a merged duet's singers sing in the lyrics text the table joins: the syllables of one
// part in a row as one stretch, in the text's byte offsets, for the lyrics boxes. The table
// holds no parts (nor do lyrics files); the player keeps them beside it from the import.

#include <vector>

#include "lyrics/syllable_table.h"
#include "ui/lyrics_box.h"

namespace syllabeat::player {

// `parts[k - 1]` is the part of slot k (0 for both singers, 1, 2...), for slots 1..records;
// none for a song of one singer (no parts).
std::vector<ui::LyricsBox::Singer> singerStretches(const lyrics::Sylls& table, int records,
                                                   const std::vector<int>& parts);

}  // namespace syllabeat::player
