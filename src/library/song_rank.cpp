/*
 * Scores each row that a full-text query matches and makes that score callable from SQL as
 * song_rank. Registration fetches the FTS5 interface from the connection and gives it the scoring
 * callback, which FTS5 then calls for a matching row with access to its matches.
 */
#include "library/song_rank.h"

#include <sqlite3.h>

#include <array>

namespace syllabeat::library {

namespace {

constexpr std::array<double, 4> kColumnWeights{10.0, 4.0, 6.0, 6.0};  // title, artist, uni, bi
constexpr int kMaxPhrases = 64;

// Keeps the best column weight for each phrase, adds these up, then adjusts for the title. For the
// query "love", the title "Love Me Tender" gets 10 + 5 - 0.5 * 2 = 14 and returns -14, while
// "Love" returns -15 and sorts first.
void songRank(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int, sqlite3_value**) {
    const int phrases = api->xPhraseCount(fts);
    std::array<double, kMaxPhrases> best{};
    int instances = 0;
    if (api->xInstCount(fts, &instances) != SQLITE_OK) {
        sqlite3_result_double(context, 0.0);
        return;
    }
    double score = 0.0;
    bool titleStart = false;
    int titleMatches = 0;
    for (int k = 0; k < instances; ++k) {
        int phrase = 0;
        int column = 0;
        int offset = 0;
        if (api->xInst(fts, k, &phrase, &column, &offset) != SQLITE_OK) break;
        if (phrase < 0 || phrase >= kMaxPhrases || column < 0 || column >= int(kColumnWeights.size())) continue;
        // The highest weight wins rather than the sum: a word in both title and artist counts 10,
        // not 14.
        if (kColumnWeights[std::size_t(column)] > best[std::size_t(phrase)])
            best[std::size_t(phrase)] = kColumnWeights[std::size_t(column)];
        if (column == 0) {
            ++titleMatches;
            if (offset == 0) titleStart = true;
        }
    }
    for (int k = 0; k < phrases && k < kMaxPhrases; ++k) score += best[std::size_t(k)];
    if (titleStart) score += 5.0;
    int titleWords = 0;
    // Repeated matches can outnumber the title's words, and the test keeps the penalty from
    // becoming a bonus.
    if (api->xColumnSize(fts, 0, &titleWords) == SQLITE_OK && titleWords > titleMatches)
        score -= 0.5 * (titleWords - titleMatches);
    sqlite3_result_double(context, -score);
}

fts5_api* ftsApi(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &stmt, nullptr) != SQLITE_OK) return nullptr;
    // FTS5 hands out its interface by writing through this bound pointer, and the type string must
    // match exactly. If the step fails, api stays null, which the caller checks.
    sqlite3_bind_pointer(stmt, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return api;
}

}  // namespace

bool registerSongRank(sqlite3* db, std::string& error) {
    fts5_api* api = ftsApi(db);
    if (!api) {
        error = "this SQLite has no full-text search (FTS5)";
        return false;
    }
    if (api->xCreateFunction(api, "song_rank", nullptr, songRank, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

}  // namespace syllabeat::library
