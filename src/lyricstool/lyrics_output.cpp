#include "lyrics_output.h"

#include "lyrics/code_page.h"
#include "lyrics/file_names.h"
#include "lyrics/lyrics_file.h"
#include "same_file.h"

namespace syllabeat::lyricstool {

namespace {

constexpr std::size_t kTagChars = 3;

bool endsInSbt(const std::string& name) {
    std::string last = lyrics::lastChars(name, kTagChars);
    for (char& c : last) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lyrics::charCount(name) > kTagChars && last == "sbt";
}

// Three characters that can stand at the end of the audio name the writer is given.
std::optional<std::string> tagChars(const std::string& utf8) {
    std::string last = lyrics::lastChars(utf8, kTagChars);
    if (lyrics::charCount(last) != kTagChars) {
        return std::nullopt;
    }
    return last;
}

}  // namespace

lyrics::Result<std::string> lyricsFileForOutput(const std::string& out, const std::optional<std::string>& audio) {
    if (audio) {
        const std::string lyricsFile = lyrics::LyricsFileName(*audio);
        if (!sameNameIgnoringCase(out, lyricsFile)) {
            return lyrics::Error{"the lyrics file for \"" + *audio + "\" is \"" + lyricsFile +
                                 "\" (the player finds it by that name); give that name as OUT"};
        }
        return lyricsFile;
    }
    if (!endsInSbt(out)) {
        return lyrics::Error{"a lyrics file's name ends in \"sbt\" (the player finds it by that name); \"" + out +
                             "\" does not"};
    }
    return lyrics::LyricsFileName(out);
}

WriterInput writerInputFor(const std::string& lyricsFile, const std::optional<std::string>& audio,
                           const interchange::Song& song) {
    if (audio) {
        return WriterInput{*audio, false};
    }
    if (lyrics::upperCase(song.header.Tag) == lyrics::kNeutralTag) {
        return WriterInput{lyricsFile, true};
    }
    std::optional<std::string> tag = tagChars(song.audio);
    if (!tag && !song.header.Tag.empty()) {
        tag = tagChars(song.header.Tag);
    }
    if (!tag) {
        return WriterInput{lyricsFile, true};
    }
    // The writer replaces the last three characters with "sbt": the stem stays the file's.
    return WriterInput{lyrics::dropLastChars(lyricsFile, kTagChars) + *tag, false};
}

}  // namespace syllabeat::lyricstool
