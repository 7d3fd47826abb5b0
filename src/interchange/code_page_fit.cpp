#include "interchange/code_page_fit.h"

#include <map>
#include <utility>

#include "code_page_fold.h"
#include "lyrics/code_page.h"

namespace syllabeat::interchange {

namespace {

struct Folding {
    std::vector<std::pair<std::string*, std::string>> folded;  // each text and what it becomes
    std::vector<std::pair<std::string, std::string>> kinds;    // replacement kinds, in the order met
    std::map<std::pair<std::string, std::string>, int> counts;
    std::optional<char32_t> unfit;
};

// Folds one text into `folding`; false once a character does not fit.
bool fold(std::string& text, Folding& folding) {
    if (lyrics::fitsCodePage(text)) return true;
    const lyrics::Result<detail::FoldedText> folded = detail::foldToCodePage(text);
    if (!folded) return true;  // the core's texts are valid UTF-8; the writer names any other
    if (folded->unfit) {
        folding.unfit = folded->unfit;
        return false;
    }
    for (const detail::Replacement& r : folded->replaced) {
        const auto kind = std::pair{r.from, r.to};
        if (folding.counts[kind]++ == 0) folding.kinds.push_back(kind);
    }
    folding.folded.emplace_back(&text, lyrics::toUtf8(folded->bytes));
    return true;
}

std::string times(int count) { return count == 1 ? "once" : std::to_string(count) + " times"; }

}  // namespace

bool fitCodePage(Song& song) {
    Folding folding;
    std::vector<std::string*> texts = {&song.header.Tag, &song.header.Songname, &song.header.CYear, &song.header.Author,
                                       &song.header.Writer};
    std::vector<std::string> timeTexts;
    timeTexts.reserve(song.syllables.size());
    for (Syllable& s : song.syllables) {
        texts.push_back(&s.text);
        if (s.time.isText()) {
            timeTexts.push_back(s.time.text());
        }
    }
    for (std::string& t : timeTexts) texts.push_back(&t);
    for (std::string* text : texts) {
        if (!fold(*text, folding)) {
            std::string message = lyrics::describeCharacter(*folding.unfit) +
                                  " has no equivalent in the Windows-1252 code page, so the lyrics file "
                                  "keeps every character as it is and is written as UTF-8.";
            message[0] = 'T';  // a sentence of its own
            song.warnings.push_back(std::move(message));
            return false;
        }
    }
    for (auto& [text, folded] : folding.folded) *text = std::move(folded);
    std::size_t nextTime = 0;
    for (Syllable& s : song.syllables) {
        if (s.time.isText()) s.time = lyrics::SlotValue::fromText(timeTexts[nextTime++]);
    }
    for (const auto& kind : folding.kinds) {
        song.warnings.push_back(detail::describeReplaced(kind.first) + " was replaced by \"" + kind.second + "\" " +
                                times(folding.counts[kind]) + " so that the lyrics file fits Windows-1252.");
    }
    return true;
}

}  // namespace syllabeat::interchange
