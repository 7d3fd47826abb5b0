// Searching titles and artists as a guest types: word beginnings in every script, case and
// accents ignored, runs of Chinese and Japanese anywhere, and input that is FTS5 syntax
// taken as text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "library/library.h"
#include "library/search_query.h"
#include "library/text_fold.h"
#include "song_tree.h"
#include "temp_dir.h"

namespace syllabeat::library {
namespace {

using test::audioBytes;
using test::sbtBytes;
using test::TempDir;
using test::writeFile;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

// One row becomes one song on disk, with both texts placed in the header of its lyrics file.
struct Song {
    const char* title;
    const char* artist;
};

// The expected lists below are exact, so a new or changed row can break cases that have nothing to
// do with it: a title with a word starting in "love" would join Love Story and Crazy in Love in
// two of the tests. Some rows overlap on purpose, such as Beyoncé with and without the accent, and
// "rain" once in a title and once in an artist's name.
const Song kSongs[] = {
    {"Crazy in Love", "Beyoncé"},
    {"Déjà Vu", "Beyonce"},
    {"Twinkle Twinkle Little Star", "Traditional"},
    {"Love Story", "Taylor Swift"},
    {"November Rain", "Guns N' Roses"},
    {"Song for a Day", "The Rain Band"},
    {"Калинка", "Хор Александрова"},
    {"Σ' αγαπώ", "Νίκος Βέρτης"},
    {"הבה נגילה", "עממי"},
    {"أهواك", "عبد الحليم حافظ"},
    {"北京欢迎你", "群星"},
    {"世界に一つだけの花", "SMAP"},
    {"AND OR NOT", "NEAR"},
    {"Don't Stop Me Now", "Queen"},
    {"C'est la vie", "Khaled"},
    {"Title: \"Quoted\" *Star*", "^Caret"},
    {"Why Taylor Left", "Someone"},
};

class Search : public ::testing::Test {
protected:
    // Runs once for the whole suite, since the tests only search and can share one library. The
    // song files have to be written before scan(), which finds them through the added folder.
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        int k = 0;
        for (const Song& song : kSongs) {
            // Both files of a song share the stem, song0.sbt and song0.mp3 for the first row. The
            // stem says nothing of the title, so a hit can't be owed to a file name.
            const std::string stem = "song" + std::to_string(k++);
            writeFile(s_dir->path() / "songs" / (stem + ".sbt"), sbtBytes(song.title, song.artist));
            writeFile(s_dir->path() / "songs" / (stem + ".mp3"), audioBytes());
        }
        Result<Library> opened = Library::open(s_dir->file("library.sqlite3"));
        ASSERT_TRUE(opened.ok()) << opened.error();
        s_library = new Library(std::move(opened).value());
        ASSERT_TRUE(s_library->addFolder(s_dir->file("songs")).ok());
        Result<ScanReport> scanned = s_library->scan();
        ASSERT_TRUE(scanned.ok()) << scanned.error();
    }
    // The library goes first because its database file lies inside the folder that TempDir
    // removes.
    static void TearDownTestSuite() {
        delete s_library;
        delete s_dir;
    }

    // Keeps the order in which search() gives its hits, which the ranking test relies on. A failed
    // search is recorded as a test failure here, so the empty list it returns can't pass for a
    // query that rightly finds nothing.
    static std::vector<std::string> titles(std::string_view query, int limit = 50) {
        Result<std::vector<SearchHit>> hits = s_library->search(query, limit);
        EXPECT_TRUE(hits.ok()) << query << ": " << hits.error();
        std::vector<std::string> out;
        if (hits.ok())
            for (const SearchHit& hit : *hits) out.push_back(hit.title);
        return out;
    }

    // Static because SetUpTestSuite has no fixture object to store them in; each test gets a
    // fixture of its own but the same library.
    static inline TempDir* s_dir = nullptr;
    static inline Library* s_library = nullptr;
};

// Every word typed has to begin some word of the same song, in any order and in title or artist:
// "lit twin" finds Twinkle Twinkle Little Star, "inkle" starts no word, and "queen 花" finds
// nothing because the two belong to different songs. Unspaced Chinese and Japanese match anywhere
// but need neighbours in order, so "京欢迎" is found and "迎北" is not.
TEST_F(Search, FindsWordBeginningsInEveryScriptIgnoringCaseAndAccents) {
    struct Case {
        const char* query;
        std::vector<std::string> found;  // in any order
    };
    const Case cases[] = {
        {"beyonce", {"Crazy in Love", "Déjà Vu"}},
        {"BEYONCÉ", {"Crazy in Love", "Déjà Vu"}},
        {"deja", {"Déjà Vu"}},
        {"déjà vu", {"Déjà Vu"}},
        {"twin", {"Twinkle Twinkle Little Star"}},
        {"twin lit", {"Twinkle Twinkle Little Star"}},
        {"lit twin", {"Twinkle Twinkle Little Star"}},
        {"inkle", {}},
        {"twin zzz", {}},
        {"кал", {"Калинка"}},
        {"КАЛИНКА", {"Калинка"}},
        {"алекс", {"Калинка"}},
        {"αγαπω", {"Σ' αγαπώ"}},
        {"ΒΕΡΤ", {"Σ' αγαπώ"}},
        {"נגי", {"הבה נגילה"}},
        {"עממי", {"הבה נגילה"}},
        {"عبد", {"أهواك"}},
        {"حافظ", {"أهواك"}},
        {"北", {"北京欢迎你"}},
        {"迎", {"北京欢迎你"}},
        {"欢迎", {"北京欢迎你"}},
        {"京欢迎", {"北京欢迎你"}},
        {"北京欢迎你", {"北京欢迎你"}},
        {"迎北", {}},
        {"你北京", {}},
        {"一つ", {"世界に一つだけの花"}},
        {"だけの花", {"世界に一つだけの花"}},
        {"花", {"世界に一つだけの花"}},
        {"smap", {"世界に一つだけの花"}},
        {"smap 花", {"世界に一つだけの花"}},
        {"queen 花", {}},
        {"群星", {"北京欢迎你"}},
        {"don't", {"Don't Stop Me Now"}},
        {"c'est", {"C'est la vie"}},
    };
    for (const Case& c : cases) EXPECT_THAT(titles(c.query), UnorderedElementsAreArray(c.found)) << c.query;
}

// Several rows would turn out differently if the input were run as query language. "crazy OR
// twinkle" would find two songs as an operator, but as text it needs a word beginning with "or" as
// well. "title:crazy" would be a column filter that finds Crazy in Love, and "crazy love" in
// quotes would be a phrase, broken by the "in" between the two words.
TEST_F(Search, TakesQueryLanguageInTheInputAsText) {
    struct Case {
        const char* query;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"AND", {"AND OR NOT"}},
        {"or", {"AND OR NOT"}},
        {"NOT", {"AND OR NOT"}},
        {"NEAR", {"AND OR NOT"}},
        {"NEAR(", {"AND OR NOT"}},
        {"crazy OR twinkle", {}},
        {"crazy NOT love", {}},
        {"crazy AND", {}},
        {"\"crazy", {"Crazy in Love"}},
        {"crazy\"", {"Crazy in Love"}},
        {"\"crazy love\"", {"Crazy in Love"}},
        {"crazy*", {"Crazy in Love"}},
        {"*", {}},
        {"\"", {}},
        {"\"\"", {}},
        {"^crazy", {"Crazy in Love"}},
        {"^caret", {"Title: \"Quoted\" *Star*"}},
        {"title:", {"Title: \"Quoted\" *Star*"}},
        {"title:crazy", {}},
        {"artist:queen", {}},
        {"\"quoted\"", {"Title: \"Quoted\" *Star*"}},
        {"-crazy", {"Crazy in Love"}},
        {"(love", {"Crazy in Love", "Love Story"}},
        {"love)", {"Crazy in Love", "Love Story"}},
        {"{title artist}: love", {}},
        {"'; DROP TABLE songs; --", {}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) EXPECT_THAT(titles(c.query), UnorderedElementsAreArray(c.found)) << c.query;
    EXPECT_EQ(titles("crazy").size(), 1u);  // the table is still there
}

// Each query in the table matches two songs, and ElementsAreArray compares their order too, unlike
// the matcher in the tests above.
TEST_F(Search, PutsBeginningsFirstAndTitlesAboveArtists) {
    struct Case {
        const char* query;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        // The title that begins with the word before the one that holds it later.
        {"love", {"Love Story", "Crazy in Love"}},
        // The word in a title before the word in an artist's name.
        {"rain", {"November Rain", "Song for a Day"}},
        // An artist beginning with it before a title holding it inside.
        {"taylor", {"Love Story", "Why Taylor Left"}},
    };
    for (const Case& c : cases) EXPECT_THAT(titles(c.query), ElementsAreArray(c.order)) << c.query;
    // Two songs match "beyonce", so a single hit shows the limit cutting the list; a limit of 0
    // means no hits, not all of them.
    EXPECT_EQ(titles("beyonce", 1).size(), 1u);
    EXPECT_TRUE(titles("beyonce", 0).empty());
}

TEST(SearchQuery, QuotesEveryWordAndMatchesUnspacedRunsAnywhere) {
    struct Case {
        const char* typed;
        const char* match;
    };
    // A quotation mark inside a word is doubled, as FTS5 strings require, and a word without
    // letters or digits is dropped, which can leave an empty match. An unspaced run is looked up
    // by its pairs in bi, where 北京欢迎 gives three, while a run of one character has no pair and
    // goes to uni.
    const Case cases[] = {
        {"Twin lit", "\"twin\"* \"lit\"*"},
        {"say \"hi\" OR", "\"say\"* \"\"\"hi\"\"\"* \"or\"*"},
        {"* ^ : -", ""},
        {"Beyoncé", "\"beyonce\"*"},
        {"北京欢迎 你", "bi : \"北京 京欢 欢迎\" uni : \"你\""},
        {"smap一つ", "\"smap\"* bi : \"一つ\""},
    };
    for (const Case& c : cases) EXPECT_EQ(parseSearchQuery(c.typed).match, c.match) << c.typed;
}

TEST(UnspacedRuns, EachCharacterAndEachPairInOrderWithRunsKeptApart) {
    const UnspacedRuns runs = unspacedRuns("北京欢 smap 一つ");
    EXPECT_EQ(runs.uni, "北 京 欢 一 つ");
    // The 0 stands between two runs. Without it 京欢 and 一つ would be neighbours, and a phrase of
    // pairs could match across text that was never adjacent.
    EXPECT_EQ(runs.bi, "北京 京欢 0 一つ");
    EXPECT_EQ(unspacedRuns("plain latin").uni, "");
}

}  // namespace
}  // namespace syllabeat::library
