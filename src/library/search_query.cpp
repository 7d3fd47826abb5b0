/*
 * Folds the typed text and walks it once, gathering either a word or a run of unspaced script, and
 * writes each out as a quoted phrase when it ends. The phrases stand side by side, which FTS5
 * reads as AND, so a song must match all of them. Text without a single word character leaves
 * match empty, though key may still hold it.
 */
#include "library/search_query.h"

#include <unicode/uchar.h>

#include "library/text_fold.h"
#include "lyrics/utf8.h"

#include <vector>

namespace syllabeat::library {

namespace {

// The characters FTS5's unicode61 tokenizer keeps in words: letters, numbers, private use.
bool isWordCharacter(char32_t c) {
    // Decides whether a word has anything to search for; a word of punctuation alone would be a
    // phrase without a token.
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const std::int32_t mask = U_GET_GC_MASK(UChar32(c));
    return (mask & (U_GC_L_MASK | U_GC_N_MASK | U_GC_CO_MASK)) != 0;
}

// One phrase, the quotes inside doubled, in a column or in all.
void appendPhrase(std::string& expression, std::string_view text, bool prefix, std::string_view column = {}) {
    if (!expression.empty()) expression.push_back(' ');
    expression.append(column);
    expression.push_back('"');
    for (const char c : text) {
        // A doubled quote is FTS5's escape inside a string: a"b becomes "a""b".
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
    // These views point into query.key, which must stay unchanged until the last run is written.
    std::vector<std::string_view> run;  // its characters
    auto endWord = [&] {
        if (wordHasLetters) appendPhrase(query.match, word, true);
        word.clear();
        wordHasLetters = false;
    };
    auto endRun = [&] {
        if (run.size() == 1) appendPhrase(query.match, run.front(), false, "uni : ");
        if (run.size() >= 2) {
            std::string pairs;
            // Neighbours overlap: a run of A, B, C gives the phrase "AB BC", which matches only
            // where the pairs follow each other.
            for (std::size_t k = 0; k + 1 < run.size(); ++k) {
                if (k) pairs.push_back(' ');
                pairs.append(run[k]);
                pairs.append(run[k + 1]);
            }
            appendPhrase(query.match, pairs, false, "bi : ");
        }
        run.clear();
    };
    const std::string_view key = query.key;
    for (std::size_t at = 0; at < key.size();) {
        const lyrics::DecodedChar decoded = lyrics::decodeUtf8(key, at);
        const std::string_view bytes = key.substr(at, decoded.length);
        at += decoded.length;
        if (decoded.valid && isUnspacedScript(decoded.codePoint)) {
            endWord();
            run.push_back(bytes);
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
    // At most one of the two is still open here, because starting either kind ends the other.
    endWord();
    endRun();
    return query;
}

}  // namespace syllabeat::library
