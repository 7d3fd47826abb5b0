#include "song.h"

#include <algorithm>

#include "lyrics/code_page.h"
#include "lyrics/file_names.h"

namespace syllabeat::interchange {

Syllable timedSyllable(std::string text, double ms) {
    return Syllable{std::move(text), lyrics::SlotValue::fromNumber(ms)};
}

std::optional<double> timeMs(const Syllable& syllable) {
    if (syllable.time.isEmpty()) {
        return std::nullopt;
    }
    return lyrics::AsNumber(syllable.time);
}

std::string tagForAudio(const std::string& audioFileName) {
    if (audioFileName.empty()) {
        return {};
    }
    const std::string end = lyrics::lastChars(audioFileName, 3);
    return lyrics::fromUtf8(end) ? lyrics::upperCase(end) : std::string();
}

int fillTable(const Song& song, lyrics::Sylls& table) {
    const int n = static_cast<int>(std::min<std::size_t>(song.syllables.size(), lyrics::kMaxRecords));
    for (int k = 1; k <= n; ++k) {
        const Syllable& syllable = song.syllables[static_cast<std::size_t>(k - 1)];
        table.SetText(k, lyrics::SlotValue::fromText(syllable.text));
        table.SetTime(k, syllable.time);
    }
    return n;
}

SongTable toTable(const Song& song) {
    SongTable result;
    result.header = song.header;
    result.table = std::make_unique<lyrics::Sylls>();
    result.n = fillTable(song, *result.table);
    return result;
}

Song songFromTable(const lyrics::LyricsHeader& header, const lyrics::Sylls& table, int n, std::string audio) {
    Song song;
    song.header = header;
    song.audio = std::move(audio);
    n = std::clamp(n, 0, lyrics::kMaxRecords);
    song.syllables.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        song.syllables.push_back(Syllable{lyrics::AsText(*table.TextAt(k)), *table.TimeAt(k)});
    }
    return song;
}

lyrics::WriteReport writeSongAsLyricsFile(const Song& song, const std::string& audioFileName, bool neutral) {
    const SongTable t = toTable(song);
    return lyrics::WriteLyricsFile(audioFileName, neutral, t.header, *t.table, t.n);
}

}  // namespace syllabeat::interchange
