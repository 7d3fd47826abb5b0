#include "library/search_query.h"

#include <unicode/uchar.h>

#include "library/text_fold.h"
#include "lyrics/utf8.h"

namespace syllabeat::library {

namespace {

// The characters FTS5's unicode61 tokenizer keeps in words: letters, numbers, private use.
bool isWordCharacter(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const std::int32_t mask = U_GET_GC_MASK(UChar32(c));
    return (mask & (U_GC_L_MASK | U_GC_N_MASK | U_GC_CO_MASK)) != 0;
}

// One phrase, the quotes inside doubled.
void appendPhrase(std::string& expression, std::string_view text, bool prefix) {
    if (!expression.empty()) expression.push_back(' ');
    expression.push_back('"');
    for (const char c : text) {
        if (c == '"') expression.push_back('"');
        expression.push_back(c);
    }
    expression.push_back('"');
    if (prefix) expression.push_back('*');
}

}  // namespace

SearchQuery parseSearchQuery(std::string_view typed) {
    SearchQuery query;
    query.key = foldText(typed);
    std::string word;
    bool wordHasLetters = false;
    std::string run;
    std::size_t runLength = 0;
    auto endWord = [&] {
        if (wordHasLetters) appendPhrase(query.words, word, true);
        word.clear();
        wordHasLetters = false;
    };
    auto endRun = [&] {
        if (runLength >= 3)
            appendPhrase(query.runs, run, false);
        else if (runLength > 0)
            appendPhrase(query.grams, run, false);
        run.clear();
        runLength = 0;
    };
    const std::string_view key = query.key;
    for (std::size_t at = 0; at < key.size();) {
        const lyrics::DecodedChar decoded = lyrics::decodeUtf8(key, at);
        const std::string_view bytes = key.substr(at, decoded.length);
        at += decoded.length;
        if (decoded.valid && isUnspacedScript(decoded.codePoint)) {
            endWord();
            run.append(bytes);
            ++runLength;
            continue;
        }
        endRun();
        if (decoded.codePoint == ' ') {
            endWord();
            continue;
        }
        word.append(bytes);
        if (decoded.valid && isWordCharacter(decoded.codePoint)) wordHasLetters = true;
    }
    endWord();
    endRun();
    return query;
}

}  // namespace syllabeat::library
