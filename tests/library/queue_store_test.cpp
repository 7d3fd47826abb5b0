// The queue in the library's database: what a change writes, what survives reopening, key
// memory, waits, songs that leave the library, and guests' requests awaiting approval.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "library/database.h"
#include "library/queue.h"
#include "queue_songs.h"
#include "temp_dir.h"

namespace syllabeat::library {
namespace {

using ::testing::HasSubstr;

// Each test starts on a new database file holding four songs and an empty queue. Gamma has no
// known length, which the tests of waiting times rely on.
class QueueStore : public ::testing::Test {
protected:
    void SetUp() override {
        reopen();
        for (const auto& [title, length] : std::vector<std::pair<std::string, std::optional<std::int64_t>>>{
                 {"Alpha", 180000}, {"Beta", 200000}, {"Gamma", std::nullopt}, {"Delta", 240000}}) {
            m_songs[title] = test::insertSong(m_db->handle(), title, "Band " + title, length);
            ASSERT_GT(m_songs[title], 0) << m_db->lastError();
        }
    }
    // Closes everything and opens the same file again, so whatever a test sees afterwards came
    // from the database and not from memory. SetUp also uses it for the first opening.
    void reopen() {
        // The queue goes first, because it was opened on the database that the next line destroys.
        m_queue.reset();
        m_db.reset();
        Result<Database> db = Database::open(m_dir.file("library.sqlite3"));
        ASSERT_TRUE(db.ok()) << db.error();
        m_db = std::make_unique<Database>(std::move(db).value());
        Result<Queue> queue = Queue::open(*m_db);
        ASSERT_TRUE(queue.ok()) << queue.error();
        m_queue = std::make_unique<Queue>(std::move(queue).value());
    }
    // Adds a request by the song's title and returns the stored entry. A refusal fails the test
    // but gives back an empty entry, so the test runs on. A title that SetUp did not insert makes
    // m_songs.at throw.
    QueueEntry add(const std::string& singer, const std::string& song, std::optional<int> key = std::nullopt,
                   const std::string& by = kRequestedByHost) {
        Result<QueueEntry> entry = m_queue->add(QueueRequest{m_songs.at(song), singer, key, by});
        EXPECT_TRUE(entry.ok()) << entry.error();
        return entry ? *entry : QueueEntry{};
    }
    // The play order as "SINGER:TITLE" words.
    std::string order() {
        Result<std::vector<QueueEntry>> list = m_queue->list();
        EXPECT_TRUE(list.ok()) << list.error();
        std::string text;
        // Every call also checks that the positions run 1, 2, 3 without a gap, so each test that
        // compares the order tests the numbering too.
        int expectedPosition = 1;
        for (const QueueEntry& e : list ? *list : std::vector<QueueEntry>{}) {
            EXPECT_EQ(e.position, expectedPosition++);
            text += (text.empty() ? "" : " ") + e.singer + ":" + e.title;
        }
        return text;
    }
    // Takes the next turn and gives "SINGER:TITLE", or "nothing" when the turn has no entry. An
    // error also gives "nothing", but fails the test first.
    std::string sing() {
        Result<Turn> turn = m_queue->next();
        EXPECT_TRUE(turn.ok()) << turn.error();
        return turn && turn->entry ? turn->entry->singer + ":" + turn->entry->title : "nothing";
    }

    // Members are destroyed in reverse order, so the queue closes before its database, and both
    // before the directory that holds the file.
    test::TempDir m_dir;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Queue> m_queue;
    // Row ids in the songs table, by title.
    std::map<std::string, std::int64_t> m_songs;
};

// Anna's and Ben's first songs make the first round, so Ben's Gamma comes before Anna's Beta
// although it was asked for later. The entry typed " anna " is listed under the spelling first
// used, "Anna".
TEST_F(QueueStore, PlacesRequestsInRotationAndNumbersThem) {
    add("Anna", "Alpha");
    add("Anna", "Beta");
    add("Ben", "Gamma");
    add(" anna ", "Delta");  // the same singer, however typed
    EXPECT_EQ(order(), "Anna:Alpha Ben:Gamma Anna:Beta Anna:Delta");
}

// The four requests give Anna:Alpha Ben:Beta Cleo:Gamma Anna:Delta. Moving Cleo to the front
// leaves Anna's Delta at 4, so the removal hits it, and singing Cleo leaves two entries to compare
// across the reopening.
TEST_F(QueueStore, EveryChangeSurvivesReopening) {
    add("Anna", "Alpha");
    add("Ben", "Beta");
    add("Cleo", "Gamma");
    add("Anna", "Delta");
    ASSERT_TRUE(m_queue->move(3, 1).ok());  // Cleo first
    ASSERT_TRUE(m_queue->remove(4).ok());   // Anna's Delta goes
    EXPECT_EQ(sing(), "Cleo:Gamma");
    const std::string before = order();
    reopen();
    EXPECT_EQ(order(), before);
    EXPECT_EQ(order(), "Anna:Alpha Ben:Beta");
    // The turn sung was kept too: Cleo's next request waits for the next round, while a new
    // singer joins this one.
    add("Cleo", "Delta");
    add("Dora", "Alpha");
    // Reopened once more, so that the places worked out from the reloaded state are themselves
    // shown to be stored.
    reopen();
    EXPECT_EQ(order(), "Anna:Alpha Ben:Beta Dora:Alpha Cleo:Delta");
}

// Anna's later Delta is placed behind Ben: a new request must not sort the host's choice back to
// where the rotation alone would have it.
TEST_F(QueueStore, PlayNextPutsTheEntryFirstAndLaterRequestsLeaveItThere) {
    add("Anna", "Alpha");
    add("Ben", "Beta");
    add("Cleo", "Gamma");
    Result<QueueEntry> moved = m_queue->playNext(3);
    ASSERT_TRUE(moved.ok()) << moved.error();
    EXPECT_EQ(moved->singer, "Cleo");
    EXPECT_EQ(moved->position, 1);
    add("Anna", "Delta");
    EXPECT_EQ(order(), "Cleo:Gamma Anna:Alpha Ben:Beta Anna:Delta");
}

// After Dora's request and Anna's turn the order is Ben, Cleo, Dora, so position 3 now means Dora.
// Going by id still moves Cleo to the front, and Ben is then removed from second place.
TEST_F(QueueStore, ByIdTheEntryShownIsTheOneChangedWhateverCameInMeanwhile) {
    const QueueEntry anna = add("Anna", "Alpha");
    const QueueEntry ben = add("Ben", "Beta");
    const QueueEntry cleo = add("Cleo", "Gamma");
    // A window showed Cleo third; a guest's request for a new singer and a turn sung shift
    // the positions before the host's click arrives.
    add("Dora", "Delta");
    EXPECT_EQ(sing(), "Anna:Alpha");
    Result<QueueEntry> moved = m_queue->moveEntry(cleo.id, 1);
    ASSERT_TRUE(moved.ok()) << moved.error();
    EXPECT_EQ(moved->singer, "Cleo");
    Result<QueueEntry> removed = m_queue->removeEntry(ben.id);
    ASSERT_TRUE(removed.ok()) << removed.error();
    EXPECT_EQ(removed->singer, "Ben");
    EXPECT_EQ(order(), "Cleo:Gamma Dora:Delta");
    // One that was sung (or taken out by another window) is no longer there to change.
    for (const std::int64_t gone : {anna.id, ben.id}) {
        Result<QueueEntry> refused = m_queue->removeEntry(gone);
        ASSERT_FALSE(refused.ok());
        EXPECT_THAT(refused.error(), HasSubstr("no longer waiting in the queue"));
        EXPECT_FALSE(m_queue->moveEntry(gone, 1).ok());
    }
    // Only two entries are left, so 3 is outside the order even though the id itself is good.
    EXPECT_THAT(m_queue->moveEntry(cleo.id, 3).error(), HasSubstr("no entry 3"));
    EXPECT_EQ(order(), "Cleo:Gamma Dora:Delta");
}

// Positions count from 1, so with two entries 0, 3, 5 and -1 are all outside. The order compared
// afterwards shows that no refused call moved or took out anything.
TEST_F(QueueStore, RefusesPositionsOutsideTheOrderAndChangesNothing) {
    add("Anna", "Alpha");
    add("Ben", "Beta");
    struct Case {
        // Each action is reduced to whether it succeeded, which lets move, remove and playNext
        // share one table.
        std::function<bool(Queue&)> act;
        const char* says;
    };
    const Case cases[] = {
        {[](Queue& q) { return q.move(3, 1).ok(); }, "no entry 3"},
        {[](Queue& q) { return q.move(1, 0).ok(); }, "no entry 0"},
        {[](Queue& q) { return q.remove(5).ok(); }, "holds 2 entries"},
        {[](Queue& q) { return q.playNext(-1).ok(); }, "no entry -1"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.act(*m_queue)) << c.says;
    }
    EXPECT_THAT(m_queue->remove(5).error(), HasSubstr("Nothing was changed"));
    EXPECT_EQ(order(), "Anna:Alpha Ben:Beta");
    ASSERT_TRUE(m_queue->clear().ok());
    EXPECT_THAT(m_queue->remove(1).error(), HasSubstr("The queue is empty"));
}

// Marking Delta as missing keeps its row, so that refusal can still name the title and artist,
// while an unknown id can only be reported by its number.
TEST_F(QueueStore, RefusesWhatCannotBeQueued) {
    ASSERT_TRUE(m_db->exec("UPDATE songs SET missing = 1 WHERE title = 'Delta'").ok());
    struct Case {
        QueueRequest request;
        const char* says;
    };
    // The bad values lie just past the edge: 41 characters where 40 are allowed, and a key of -7
    // where another test here has -6 accepted.
    const Case cases[] = {
        {{9999, "Anna", std::nullopt, kRequestedByHost}, "no song 9999"},
        {{m_songs.at("Alpha"), "   ", std::nullopt, kRequestedByHost}, "name is empty"},
        {{m_songs.at("Alpha"), std::string(41, 'x'), std::nullopt, kRequestedByHost}, "at most 40"},
        {{m_songs.at("Alpha"), "Anna", 7, kRequestedByHost}, "out of range"},
        {{m_songs.at("Alpha"), "Anna", -7, kRequestedByHost}, "out of range"},
        {{m_songs.at("Delta"), "Anna", std::nullopt, kRequestedByHost}, "\"Delta\" by Band Delta is not in its folder"},
    };
    for (const Case& c : cases) {
        Result<QueueEntry> entry = m_queue->add(c.request);
        ASSERT_FALSE(entry.ok()) << c.says;
        EXPECT_THAT(entry.error(), HasSubstr(c.says));
        EXPECT_THAT(entry.error(), HasSubstr("Nothing was added"));
    }
    EXPECT_EQ(order(), "");
    // Several of these requests carry the good name "Anna". A refusal must not leave her behind as
    // a singer, as that would give her a place in the rotation without a song.
    EXPECT_EQ(test::firstText(m_db->handle(), "SELECT COUNT(*) FROM queue_singers"), "0");
}

// The key is remembered for each pair of singer and song at the moment it is sung. Anna first
// sings Alpha in 0 and later in 3, so 3 replaces 0, while Ben's 4 for the same song stays his own.
TEST_F(QueueStore, OffersTheKeyASingerLastSangASongIn) {
    EXPECT_EQ(add("Anna", "Alpha").key, 0);  // nothing remembered yet
    EXPECT_EQ(add("Anna", "Beta", -6).key, -6);
    EXPECT_EQ(sing(), "Anna:Alpha");
    EXPECT_EQ(sing(), "Anna:Beta");
    add("Ben", "Alpha", 4);
    EXPECT_EQ(sing(), "Ben:Alpha");
    ASSERT_TRUE(m_queue->add(QueueRequest{m_songs.at("Alpha"), "Anna", 3, kRequestedByHost}).ok());
    EXPECT_EQ(sing(), "Anna:Alpha");
    // The keys looked up below must therefore come from the database.
    reopen();
    struct Case {
        const char* singer;
        const char* song;
        std::optional<int> given;
        int expected;
    };
    const Case cases[] = {
        {"ANNA", "Alpha", std::nullopt, 3},                                     // the last key she sang it in
        {"Anna", "Beta", std::nullopt, -6}, {"Ben", "Alpha", std::nullopt, 4},  // each singer their own
        {"Cleo", "Alpha", std::nullopt, 0},                                     // never sung: the song's own key
        {"Anna", "Gamma", std::nullopt, 0}, {"anna", "Alpha", -2, -2},          // a key given wins
    };
    // These requests are added but not sung, so no row changes what is remembered for the next
    // one.
    for (const Case& c : cases) {
        EXPECT_EQ(add(c.singer, c.song, c.given).key, c.expected) << c.singer << " " << c.song;
    }
    // The name is typed with a space and in lower case, so the lookup has to treat names as a
    // request does.
    Result<std::optional<int>> remembered = m_queue->rememberedKey(" ben", m_songs.at("Alpha"));
    ASSERT_TRUE(remembered.ok());
    EXPECT_EQ(*remembered, std::optional<int>(4));
    // A request only offers the key; it is remembered when sung.
    EXPECT_EQ(*m_queue->rememberedKey("anna", m_songs.at("Alpha")).value(), 3);
}

// An unknown length adds nothing to the wait but is counted. Cleo waits for Alpha's 180000 ms plus
// one unknown song; Dora waits 180000 + 200000 = 380000 ms plus the same unknown one.
TEST_F(QueueStore, EachEntrySaysItsWaitAndWhatIsNotKnown) {
    add("Anna", "Alpha");  // 3:00
    add("Ben", "Gamma");   // unknown
    add("Cleo", "Beta");   // 3:20
    add("Dora", "Delta");
    Result<std::vector<QueueEntry>> list = m_queue->list();
    ASSERT_TRUE(list.ok());
    ASSERT_EQ(list->size(), 4u);
    // Pairs of the wait in milliseconds and the number of unknown lengths before the entry, in
    // play order.
    const std::pair<std::int64_t, int> expected[] = {{0, 0}, {180000, 0}, {180000, 1}, {380000, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*list)[i].waitMs, expected[i].first) << i;
        EXPECT_EQ((*list)[i].unknownLengthsBefore, expected[i].second) << i;
    }
    EXPECT_EQ((*list)[1].lengthMs, std::nullopt);
    // A length read later counts at once.
    ASSERT_TRUE(m_db->exec("UPDATE songs SET length_ms = 1000 WHERE title = 'Gamma'").ok());
    list = m_queue->list();
    ASSERT_TRUE(list.ok());
    // 180000 + 1000 + 200000: the length is read from the songs table when listing, not fixed when
    // the request was made.
    EXPECT_EQ((*list)[3].waitMs, 381000);
    EXPECT_EQ((*list)[3].unknownLengthsBefore, 0);
}

// Covers both ways a song can go: Alpha's row is deleted, so its entry loses its song id and must
// show the title and artist it kept itself, while Beta's row stays but is marked missing.
TEST_F(QueueStore, ASongTakenOutOfTheLibraryStaysAndIsSkippedWithAMessage) {
    add("Anna", "Alpha");
    add("Ben", "Beta");
    add("Cleo", "Gamma");
    ASSERT_TRUE(m_db->exec("DELETE FROM songs WHERE title = 'Alpha'").ok());
    ASSERT_TRUE(m_db->exec("UPDATE songs SET missing = 1 WHERE title = 'Beta'").ok());
    Result<std::vector<QueueEntry>> list = m_queue->list();
    ASSERT_TRUE(list.ok());
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].title, "Alpha");  // kept as it was asked for
    EXPECT_EQ((*list)[0].artist, "Band Alpha");
    EXPECT_FALSE((*list)[0].available);
    EXPECT_EQ((*list)[0].songId, std::nullopt);
    EXPECT_FALSE((*list)[1].available);
    EXPECT_TRUE((*list)[2].available);
    Result<Turn> turn = m_queue->next();
    ASSERT_TRUE(turn.ok()) << turn.error();
    ASSERT_TRUE(turn->entry);
    EXPECT_EQ(turn->entry->singer, "Cleo");
    // One call to next passes over both unavailable entries and still gives Cleo her turn. Each
    // skipped item pairs the entry with the message for it.
    ASSERT_EQ(turn->skipped.size(), 2u);
    EXPECT_EQ(turn->skipped[0].second,
              "Anna's request \"Alpha\" by Band Alpha was skipped: the song is no longer in the library.");
    EXPECT_EQ(turn->skipped[1].first.singer, "Ben");
    // Skipped entries have left the queue as well; otherwise they would be met again at the next
    // turn.
    EXPECT_EQ(order(), "");
}

// A request whose requester is not kRequestedByHost counts as a guest's. With approval on it is
// stored but stays out of the play order until approved, and the setting itself outlives a
// reopening.
TEST_F(QueueStore, GuestsRequestsWaitForApprovalOnlyWhenTheHostAsks) {
    add("Anna", "Alpha", std::nullopt, "192.0.2.7");
    EXPECT_EQ(order(), "Anna:Alpha");  // approved unless the host asks otherwise
    ASSERT_TRUE(m_queue->setApprovalRequired(true).ok());
    reopen();
    EXPECT_TRUE(m_queue->approvalRequired().value());
    const QueueEntry guest = add("Ben", "Beta", std::nullopt, "192.0.2.8");
    EXPECT_FALSE(guest.approved);
    EXPECT_EQ(guest.requestedBy, "192.0.2.8");
    add("Cleo", "Gamma");  // the host's own requests go straight in
    EXPECT_EQ(order(), "Anna:Alpha Cleo:Gamma");
    Result<std::vector<QueueEntry>> waiting = m_queue->awaitingApproval();
    ASSERT_TRUE(waiting.ok());
    ASSERT_EQ(waiting->size(), 1u);
    EXPECT_EQ((*waiting)[0].singer, "Ben");
    Result<QueueEntry> approved = m_queue->approve(guest.id);
    ASSERT_TRUE(approved.ok()) << approved.error();
    EXPECT_TRUE(approved->approved);
    EXPECT_EQ(order(), "Anna:Alpha Ben:Beta Cleo:Gamma");  // Ben joined before Cleo
    // An entry can be approved once only; by now it is in the play order and no longer awaits
    // approval.
    EXPECT_FALSE(m_queue->approve(guest.id).ok());
}

// Refusing is final: the entry can afterwards be neither approved nor refused again, and the
// host's own entry is untouched.
TEST_F(QueueStore, ARefusedRequestLeavesTheWaitingListAndNeverPlays) {
    ASSERT_TRUE(m_queue->setApprovalRequired(true).ok());
    const QueueEntry guest = add("Ben", "Beta", std::nullopt, "192.0.2.8");
    add("Cleo", "Gamma");
    Result<QueueEntry> refused = m_queue->refuse(guest.id);
    ASSERT_TRUE(refused.ok()) << refused.error();
    EXPECT_EQ(refused->singer, "Ben");
    EXPECT_TRUE(m_queue->awaitingApproval()->empty());
    EXPECT_FALSE(m_queue->approve(guest.id).ok());
    EXPECT_FALSE(m_queue->refuse(guest.id).ok());
    EXPECT_EQ(order(), "Cleo:Gamma");
    // An entry already in the play order is not a waiting request.
    const QueueEntry cleo = m_queue->list()->front();
    EXPECT_FALSE(m_queue->refuse(cleo.id).ok());
    EXPECT_EQ(order(), "Cleo:Gamma");
}

// Having nobody left is a normal outcome, not an error: next succeeds with no entry, and upcoming
// succeeds with an empty optional. clear returns how many entries it took out.
TEST_F(QueueStore, ClearEmptiesTheOrderAndNextThenGivesNothing) {
    add("Anna", "Alpha");
    add("Ben", "Beta");
    Result<int> cleared = m_queue->clear();
    ASSERT_TRUE(cleared.ok());
    EXPECT_EQ(*cleared, 2);
    EXPECT_EQ(order(), "");
    EXPECT_EQ(sing(), "nothing");
    Result<std::optional<QueueEntry>> upcoming = m_queue->upcoming();
    ASSERT_TRUE(upcoming.ok());
    EXPECT_FALSE(upcoming->has_value());
}

// A second connection holds an unfinished write while the queue is opened and listed. Opening must
// therefore not need the write lock when the queue's tables already exist.
TEST_F(QueueStore, ReadingTheQueueDoesNotWaitForAnotherProgramsWrite) {
    add("Anna", "Alpha");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_dir.file("library.sqlite3").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and without a COMMIT it is kept until the
    // rollback below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE songs SET length_ms = 1 WHERE title = 'Beta'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // The windows open the queue on their own connection while a scan writes.
    Result<Queue> queue = Queue::open(*m_db);
    ASSERT_TRUE(queue.ok()) << queue.error();
    Result<std::vector<QueueEntry>> list = queue.value().list();
    // The other connection is rolled back and closed before the list is checked, so a failed check
    // does not leave the lock held.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(list.ok()) << list.error();
    EXPECT_EQ(list->size(), 1u);
}

TEST_F(QueueStore, TheNextLineNamesSingerAndTitle) {
    add("Anna", "Alpha");
    add("Ben", "Beta");
    Result<std::optional<QueueEntry>> upcoming = m_queue->upcoming();
    ASSERT_TRUE(upcoming.ok());
    ASSERT_TRUE(upcoming->has_value());
    EXPECT_EQ(nextLine(**upcoming), "Next: Anna \u2014 Alpha");
}

}  // namespace
}  // namespace syllabeat::library
