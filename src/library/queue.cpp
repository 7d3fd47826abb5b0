/*
 * Keeps the singers' request queue in SQLite and decides whose turn is next. The play order itself
 * is worked out by a Rotation: a change loads it from the tables, alters it in memory and saves
 * the new positions, rounds and last turn back. Changes run inside Queue::write, as one
 * transaction with full disk sync, while listings read the tables directly through entries(). A
 * request is waiting or pending at first and ends as sung, removed or skipped; only waiting ones
 * have a position. Queue::open must come first, since it makes the tables.
 */
#include "library/queue.h"

#include <sqlite3.h>

#include <utility>

#include "library/rotation.h"
#include "library/singer_name.h"

namespace syllabeat::library {

namespace {

// queue_singers holds everyone who asked for a song tonight in the order they first did
// (join_order) and the round of their next turn; queue_entries every request, with its place
// in the play order while it waits (state 'waiting'), 'pending' while a guest's request waits
// for the host, then 'sung', 'removed' or 'skipped'. queue_rotation's one row remembers the
// last turn sung. queue_keys remembers the key each singer last sang each song in.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS queue_singers(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  folded TEXT NOT NULL UNIQUE,
  join_order INTEGER NOT NULL,
  next_round INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS queue_entries(
  id INTEGER PRIMARY KEY,
  singer_id INTEGER NOT NULL REFERENCES queue_singers(id),
  song_id INTEGER REFERENCES songs(id) ON DELETE SET NULL,
  title TEXT NOT NULL,
  artist TEXT NOT NULL,
  path TEXT NOT NULL,
  length_ms INTEGER,
  key INTEGER NOT NULL CHECK(key BETWEEN -6 AND 6),
  requested_by TEXT NOT NULL DEFAULT 'host',
  approved INTEGER NOT NULL DEFAULT 1,
  state TEXT NOT NULL DEFAULT 'waiting'
    CHECK(state IN ('waiting', 'pending', 'sung', 'removed', 'skipped')),
  position INTEGER,
  requested_at INTEGER NOT NULL DEFAULT (unixepoch()),
  done_at INTEGER
);
CREATE INDEX IF NOT EXISTS queue_entries_order ON queue_entries(state, position);
CREATE TABLE IF NOT EXISTS queue_rotation(
  id INTEGER PRIMARY KEY CHECK(id = 1),
  last_round INTEGER,
  last_join INTEGER,
  require_approval INTEGER NOT NULL DEFAULT 0
);
INSERT OR IGNORE INTO queue_rotation(id) VALUES (1);
CREATE TABLE IF NOT EXISTS queue_keys(
  singer_id INTEGER NOT NULL REFERENCES queue_singers(id),
  song_id INTEGER NOT NULL REFERENCES songs(id) ON DELETE CASCADE,
  key INTEGER NOT NULL,
  PRIMARY KEY(singer_id, song_id)
);
)sql";

// The number of queue_ tables in kSchema; its index is not counted. Raise it when a table is added
// there: open() skips the schema when the count matches, so a database with the old four tables
// would never get the new one. A column added to an existing table is not noticed by this count.
constexpr std::int64_t kQueueTables = 4;

// The entries of one state with what the list shows; the song's current title, artist and
// length when it is still in the library, else what was copied when it was asked for.
constexpr const char* kEntriesSql = R"sql(
SELECT e.id, COALESCE(e.position, 0), s.name, e.song_id, COALESCE(so.title, e.title),
       COALESCE(so.artist, e.artist), COALESCE(so.path, e.path), COALESCE(so.length_ms, e.length_ms),
       e.key, e.requested_by, e.approved, so.id IS NOT NULL AND so.missing = 0
FROM queue_entries e JOIN queue_singers s ON s.id = e.singer_id LEFT JOIN songs so ON so.id = e.song_id
WHERE e.state = ?1 AND (?2 = 0 OR e.id = ?2)
ORDER BY e.position, e.id
)sql";

// A prepared statement that remembers failure. When preparing fails, m_stmt stays null, the binds
// do nothing and the first row() or run() sets m_failed, so callers can chain binds and check once
// at the end. failed() says nothing about a bad statement before row() or run() has been called.
class Query {
public:
    Query(sqlite3* db, const char* sql) : m_db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    // The destructor finalizes the statement, so a copy would finalize it a second time.
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query() { sqlite3_finalize(m_stmt); }

    Query& bind(int index, std::int64_t value) {
        if (m_stmt) sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    Query& bind(int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, which is why temporaries such as
        // std::string(state) can be bound.
        if (m_stmt) sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // An empty optional is stored as NULL, which optionalInteger() turns back into an empty
    // optional; a song's unknown length and the last turn depend on this.
    Query& bind(int index, std::optional<std::int64_t> value) {
        if (!m_stmt) return *this;
        if (value) {
            sqlite3_bind_int64(m_stmt, index, *value);
        } else {
            sqlite3_bind_null(m_stmt, index);
        }
        return *this;
    }
    // True with a row to read; false when done or failed (see failed()).
    bool row() {
        // A statement that could not be prepared counts as failed, not as one without rows, so an
        // SQL error is not mistaken for an empty queue.
        if (!m_stmt) {
            m_failed = true;
            return false;
        }
        const int code = sqlite3_step(m_stmt);
        if (code == SQLITE_ROW) return true;
        if (code != SQLITE_DONE) m_failed = true;
        return false;
    }
    // Runs a statement without rows; false when it failed.
    bool run() {
        row();
        return !m_failed;
    }
    bool failed() const { return m_failed; }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    std::string text(int column) const {
        // The text is fetched before its byte count, because fetching may convert the value and
        // change its size. NULL gives an empty string.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column))) : "";
    }
    std::optional<std::int64_t> optionalInteger(int column) const {
        if (isNull(column)) return std::nullopt;
        return integer(column);
    }
    // This is the connection's latest error, so it has to be read before another call on the same
    // connection replaces it.
    std::string error() const { return sqlite3_errmsg(m_db); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_failed = false;
};

// The promise that nothing was changed relies, for writes, on inTransaction undoing the work when
// its callback returns an Error.
Error failure(const Query& query) {
    return Error{"The queue could not be read or written (" + query.error() + "). Nothing was changed."};
}

// Reads the entries of one state in play order, or just one entry when onlyId is not 0. Pending
// entries have no position: they show 0 and come in the order of their ids.
Result<std::vector<QueueEntry>> entries(sqlite3* db, const char* state, std::int64_t onlyId = 0) {
    Query query(db, kEntriesSql);
    query.bind(1, std::string(state)).bind(2, onlyId);
    std::vector<QueueEntry> found;
    std::int64_t waitMs = 0;
    int unknown = 0;
    while (query.row()) {
        QueueEntry entry;
        entry.id = query.integer(0);
        entry.position = static_cast<int>(query.integer(1));
        entry.singer = query.text(2);
        entry.songId = query.optionalInteger(3);
        entry.title = query.text(4);
        entry.artist = query.text(5);
        entry.path = query.text(6);
        entry.lengthMs = query.optionalInteger(7);
        entry.key = static_cast<int>(query.integer(8));
        entry.requestedBy = query.text(9);
        entry.approved = query.integer(10) != 0;
        entry.available = query.integer(11) != 0;
        // Set before this entry's own length is added, so the wait covers only those ahead. With
        // lengths of 200000 ms, unknown and 180000 ms, the third entry gets waitMs 200000 and
        // unknownLengthsBefore 1.
        entry.waitMs = waitMs;
        entry.unknownLengthsBefore = unknown;
        if (entry.lengthMs) {
            waitMs += *entry.lengthMs;
        } else {
            ++unknown;
        }
        found.push_back(std::move(entry));
    }
    if (query.failed()) return failure(query);
    return found;
}

// Finds an entry only while it is in the given state; an id that exists in another state gives the
// same Error as an unknown one. Reading a single row leaves its wait at 0, hence the second read
// for waiting entries.
Result<QueueEntry> entryById(sqlite3* db, const char* state, std::int64_t id) {
    Result<std::vector<QueueEntry>> found = entries(db, state, id);
    if (!found) return Error{found.error()};
    if (found->empty()) return Error{"The queue has no entry " + std::to_string(id) + "."};
    QueueEntry entry = found->front();
    if (std::string(state) == "waiting") {
        // The wait counts every entry before it, so read it from the whole order.
        Result<std::vector<QueueEntry>> order = entries(db, state);
        if (!order) return Error{order.error()};
        for (const QueueEntry& e : *order) {
            if (e.id == id) entry = e;
        }
    }
    return entry;
}

// Builds the in-memory rotation from the three tables. Singers are known to it by their folded
// name, not by their row id. Call it inside the transaction that saves it again, or another
// program's change in between could be overwritten.
Result<Rotation> loadRotation(sqlite3* db) {
    std::vector<RotationSinger> singers;
    Query singerQuery(db, "SELECT folded, join_order, next_round FROM queue_singers ORDER BY join_order");
    while (singerQuery.row()) {
        singers.push_back(RotationSinger{singerQuery.text(0), singerQuery.integer(1), singerQuery.integer(2)});
    }
    if (singerQuery.failed()) return failure(singerQuery);
    std::vector<RotationEntry> waiting;
    // The position test leaves out a request that has just been inserted or approved: it is
    // already 'waiting' but has no place yet. The caller adds it with request(); without the test
    // it would be in the rotation twice.
    Query entryQuery(db,
                     "SELECT e.id, s.folded FROM queue_entries e JOIN queue_singers s ON s.id = e.singer_id "
                     "WHERE e.state = 'waiting' AND e.position IS NOT NULL ORDER BY e.position, e.id");
    while (entryQuery.row()) waiting.push_back(RotationEntry{entryQuery.integer(0), entryQuery.text(1)});
    if (entryQuery.failed()) return failure(entryQuery);
    std::optional<TurnKey> lastSung;
    Query lastQuery(db, "SELECT last_round, last_join FROM queue_rotation WHERE id = 1");
    // A NULL round means that no turn has been sung yet, and the rotation then starts without a
    // last turn.
    if (lastQuery.row() && !lastQuery.isNull(0)) lastSung = TurnKey{lastQuery.integer(0), lastQuery.integer(1)};
    if (lastQuery.failed()) return failure(lastQuery);
    return Rotation(std::move(singers), std::move(waiting), lastSung);
}

// Writes back what the rotation changed and leaves matching rows alone. It only updates, so
// singers and entries must have their rows already. Entries that have left the rotation are not
// touched here; setState clears their position.
Result<bool> saveRotation(sqlite3* db, const Rotation& rotation) {
    for (const RotationSinger& singer : rotation.singers()) {
        Query update(db, "UPDATE queue_singers SET next_round = ?1 WHERE folded = ?2 AND next_round <> ?1");
        if (!update.bind(1, singer.nextRound).bind(2, singer.name).run()) return failure(update);
    }
    const std::vector<RotationEntry>& order = rotation.order();
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Positions are stored from 1, so index 0 becomes 1. IS NOT is needed because a new
        // entry's position is NULL: with <> the comparison would give NULL and the entry would
        // never get its place.
        Query update(db, "UPDATE queue_entries SET position = ?1 WHERE id = ?2 AND position IS NOT ?1");
        if (!update.bind(1, static_cast<std::int64_t>(i + 1)).bind(2, order[i].id).run()) return failure(update);
    }
    Query last(db, "UPDATE queue_rotation SET last_round = ?1, last_join = ?2 WHERE id = 1");
    const std::optional<TurnKey> lastSung = rotation.lastSung();
    last.bind(1, lastSung ? std::optional(lastSung->round) : std::nullopt)
        .bind(2, lastSung ? std::optional(lastSung->joinOrder) : std::nullopt);
    if (!last.run()) return failure(last);
    return true;
}

// Ends a request as sung, removed or skipped. Clearing the position leaves a gap in the numbering,
// which the saveRotation that follows in next() and removeWhere() closes. The earlier state is not
// checked here, so callers do that first.
Result<bool> setState(sqlite3* db, std::int64_t id, const char* state) {
    Query update(db, "UPDATE queue_entries SET state = ?1, position = NULL, done_at = unixepoch() WHERE id = ?2");
    if (!update.bind(1, std::string(state)).bind(2, id).run()) return failure(update);
    return true;
}

Error noSuchPosition(int position, std::size_t size) {
    if (size == 0) return Error{"The queue is empty: there is no entry " + std::to_string(position) + "."};
    return Error{"There is no entry " + std::to_string(position) + " in the queue; it holds " + std::to_string(size) +
                 (size == 1 ? " entry" : " entries") + ", numbered from 1. Nothing was changed."};
}

// Finds the singer by folded name or adds them at the end of the joining order. A returning singer
// keeps the spelling they were first entered with.
Result<std::int64_t> singerId(sqlite3* db, const SingerName& name) {
    Query find(db, "SELECT id FROM queue_singers WHERE folded = ?1");
    if (find.bind(1, name.folded).row()) return find.integer(0);
    if (find.failed()) return failure(find);
    // MAX over an empty table gives one row holding NULL, so the first singer gets join_order 0
    // and the next ones 1, 2 and so on.
    Query insert(db,
                 "INSERT INTO queue_singers(name, folded, join_order) "
                 "SELECT ?1, ?2, COALESCE(MAX(join_order) + 1, 0) FROM queue_singers");
    if (!insert.bind(1, name.shown).bind(2, name.folded).run()) return failure(insert);
    return sqlite3_last_insert_rowid(db);
}

// An empty optional means that no key is remembered, which differs from a remembered key of 0.
Result<std::optional<int>> keyFor(sqlite3* db, const std::string& folded, std::int64_t songId) {
    Query find(db,
               "SELECT k.key FROM queue_keys k JOIN queue_singers s ON s.id = k.singer_id "
               "WHERE s.folded = ?1 AND k.song_id = ?2");
    if (find.bind(1, folded).bind(2, songId).row()) return std::optional<int>(static_cast<int>(find.integer(0)));
    if (find.failed()) return failure(find);
    return std::optional<int>();
}

// Moves an existing entry into the play order. The order of steps matters: the entry becomes
// 'waiting' without a position, so loadRotation leaves it out, then request() picks its place and
// saveRotation stores it. Run it inside write().
Result<bool> placeInOrder(sqlite3* db, std::int64_t entryId) {
    Query singer(db, "SELECT s.folded FROM queue_entries e JOIN queue_singers s ON s.id = e.singer_id WHERE e.id = ?1");
    if (!singer.bind(1, entryId).row()) return failure(singer);
    Query waiting(db, "UPDATE queue_entries SET state = 'waiting', approved = 1, position = NULL WHERE id = ?1");
    if (!waiting.bind(1, entryId).run()) return failure(waiting);
    Result<Rotation> rotation = loadRotation(db);
    if (!rotation) return Error{rotation.error()};
    rotation.value().request(entryId, singer.text(0));
    return saveRotation(db, *rotation);
}

}  // namespace

Result<Queue> Queue::open(Database& db) {
    // Listing the queue must not wait for another program's write: the tables are only made
    // (a write) when they are not there yet.
    Query present(db.handle(),
                  "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name LIKE 'queue\\_%' ESCAPE '\\'");
    // If only some of the tables are there, or the count cannot be read, the schema runs. IF NOT
    // EXISTS and OR IGNORE let it fill in what is missing without touching tables or settings
    // already stored.
    if (present.row() && present.integer(0) == kQueueTables) return Queue(db);
    Result<bool> made = db.inTransaction([&]() -> Result<bool> { return db.exec(kSchema); });
    if (!made) return Error{made.error()};
    return Queue(db);
}

Result<bool> Queue::write(const std::function<Result<bool>()>& work) {
    // A queue change is synced to the disk before it returns (WAL's NORMAL setting would only
    // survive a crash of the program, not a power cut); scans keep the cheaper setting.
    std::int64_t previous = 1;
    {
        Query read(m_db->handle(), "PRAGMA synchronous");
        if (read.row()) previous = read.integer(0);
    }
    Result<bool> full = m_db->exec("PRAGMA synchronous = FULL");
    // Without full sync the work is not started, so a change is never reported as done under the
    // weaker setting.
    if (!full) return full;
    Result<bool> done = m_db->inTransaction(work);
    Result<bool> restored = m_db->exec("PRAGMA synchronous = " + std::to_string(previous));
    (void)restored;  // the change itself is committed or not whatever this gives
    return done;
}

// Checks the name and the key before any write, then does the rest in one transaction, so the song
// check, a new singer and the request stand or fall together. The entry is read again at the end
// because its position and wait are known only once the rotation has been saved.
Result<QueueEntry> Queue::add(const QueueRequest& request) {
    Result<SingerName> name = singerName(request.singer);
    if (!name) return Error{name.error()};
    if (request.key && (*request.key < kMinKey || *request.key > kMaxKey)) {
        return Error{"The key " + std::to_string(*request.key) + " is out of range: it goes from " +
                     std::to_string(kMinKey) + " to +" + std::to_string(kMaxKey) + ". Nothing was added."};
    }
    sqlite3* db = m_db->handle();
    std::int64_t entryId = 0;
    bool pending = false;
    Result<bool> done = write([&]() -> Result<bool> {
        Query song(db, "SELECT title, artist, path, length_ms, missing FROM songs WHERE id = ?1");
        if (!song.bind(1, request.songId).row()) {
            if (song.failed()) return failure(song);
            return Error{"The library has no song " + std::to_string(request.songId) +
                         ". Nothing was added; search for the song to find its number."};
        }
        if (song.integer(4) != 0) {
            return Error{"\"" + song.text(0) + "\" by " + song.text(1) + " is not in its folder any more (" +
                         song.text(2) + " was not there at the last scan). Nothing was added; choose another song."};
        }
        // An explicit key wins, then the key this singer last sang the song in, then 0.
        int key = 0;
        if (request.key) {
            key = *request.key;
        } else {
            Result<std::optional<int>> remembered = keyFor(db, name->folded, request.songId);
            if (!remembered) return Error{remembered.error()};
            key = remembered->value_or(0);
        }
        // The singer is entered even when the request still has to be approved, so their joining
        // order dates from when they asked, not from the approval.
        Result<std::int64_t> singer = singerId(db, *name);
        if (!singer) return Error{singer.error()};
        Query approval(db, "SELECT require_approval FROM queue_rotation WHERE id = 1");
        // Only requests from someone other than the host are held back, and only while approval is
        // switched on.
        pending = approval.row() && approval.integer(0) != 0 && request.requestedBy != kRequestedByHost;
        // No position is given, so it is NULL and loadRotation does not yet see this entry. Title,
        // artist, path and length are copied so that the entry can still be shown after its song
        // has left the library.
        Query insert(db,
                     "INSERT INTO queue_entries(singer_id, song_id, title, artist, path, length_ms, key, "
                     "requested_by, approved, state) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        insert.bind(1, *singer)
            .bind(2, request.songId)
            .bind(3, song.text(0))
            .bind(4, song.text(1))
            .bind(5, song.text(2))
            .bind(6, song.optionalInteger(3))
            .bind(7, static_cast<std::int64_t>(key))
            .bind(8, request.requestedBy)
            .bind(9, std::int64_t{pending ? 0 : 1})
            .bind(10, std::string(pending ? "pending" : "waiting"));
        if (!insert.run()) return failure(insert);
        // Read right after the insert, since a later insert on this connection would change it.
        entryId = sqlite3_last_insert_rowid(db);
        // A pending request stays out of the rotation and takes no one's place; approve() puts it
        // in later.
        if (pending) return true;
        Result<Rotation> rotation = loadRotation(db);
        if (!rotation) return Error{rotation.error()};
        rotation.value().request(entryId, name->folded);
        return saveRotation(db, *rotation);
    });
    if (!done) return Error{done.error()};
    return entryById(db, pending ? "pending" : "waiting", entryId);
}

Result<std::vector<QueueEntry>> Queue::list() { return entries(m_db->handle(), "waiting"); }

// Gives the first waiting entry, or an empty optional when none waits. Availability is not
// checked, so this can be an entry that next() will skip.
Result<std::optional<QueueEntry>> Queue::upcoming() {
    Result<std::vector<QueueEntry>> order = list();
    if (!order) return Error{order.error()};
    if (order->empty()) return std::optional<QueueEntry>();
    return std::optional<QueueEntry>(order->front());
}

// Turns a reference into an index of the rotation. An id of 0 means "use the position", counted
// from 1, so position 1 is index 0; SQLite numbers the entries from 1, so 0 is no entry's id. An
// id still finds its entry after positions have shifted, and gives an Error once the entry has
// left the queue.
Result<std::size_t> Queue::indexOf(const Rotation& rotation, const EntryRef& ref) {
    const std::vector<RotationEntry>& order = rotation.order();
    if (ref.id == 0) {
        if (ref.position < 1 || static_cast<std::size_t>(ref.position) > order.size()) {
            return noSuchPosition(ref.position, order.size());
        }
        return static_cast<std::size_t>(ref.position - 1);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].id == ref.id) return i;
    }
    return Error{
        "That request is no longer waiting in the queue: it has been sung or taken out meanwhile. Nothing "
        "was changed."};
}

// Both places are checked against the order loaded in this transaction, not the one the caller
// last saw. Moving from 4 to 1 passes indexes 3 and 0 to the rotation.
Result<QueueEntry> Queue::moveWhere(const EntryRef& ref, int to) {
    sqlite3* db = m_db->handle();
    std::int64_t moved = 0;
    Result<bool> done = write([&]() -> Result<bool> {
        Result<Rotation> rotation = loadRotation(db);
        if (!rotation) return Error{rotation.error()};
        Result<std::size_t> from = indexOf(*rotation, ref);
        if (!from) return Error{from.error()};
        const std::size_t size = rotation->order().size();
        if (to < 1 || static_cast<std::size_t>(to) > size) return noSuchPosition(to, size);
        // The id is noted before the move, because afterwards the index belongs to another entry.
        moved = rotation->order()[*from].id;
        rotation.value().move(*from, static_cast<std::size_t>(to - 1));
        return saveRotation(db, *rotation);
    });
    if (!done) return Error{done.error()};
    return entryById(db, "waiting", moved);
}

Result<QueueEntry> Queue::removeWhere(const EntryRef& ref) {
    sqlite3* db = m_db->handle();
    QueueEntry removed;
    Result<bool> done = write([&]() -> Result<bool> {
        Result<Rotation> rotation = loadRotation(db);
        if (!rotation) return Error{rotation.error()};
        Result<std::size_t> index = indexOf(*rotation, ref);
        if (!index) return Error{index.error()};
        // Read before the state changes, while the entry is still 'waiting', so the caller gets it
        // with the position and wait it had.
        Result<QueueEntry> entry = entryById(db, "waiting", rotation->order()[*index].id);
        if (!entry) return Error{entry.error()};
        removed = *entry;
        rotation.value().remove(*index);
        Result<bool> gone = setState(db, removed.id, "removed");
        if (!gone) return gone;
        return saveRotation(db, *rotation);
    });
    if (!done) return Error{done.error()};
    return removed;
}

Result<QueueEntry> Queue::move(int from, int to) { return moveWhere(EntryRef{from, 0}, to); }
Result<QueueEntry> Queue::playNext(int position) { return move(position, 1); }
Result<QueueEntry> Queue::remove(int position) { return removeWhere(EntryRef{position, 0}); }
Result<QueueEntry> Queue::moveEntry(std::int64_t entryId, int to) { return moveWhere(EntryRef{0, entryId}, to); }
Result<QueueEntry> Queue::removeEntry(std::int64_t entryId) { return removeWhere(EntryRef{0, entryId}); }

// Empties the queue, pending requests included, and returns how many entries that took out; an
// empty queue gives 0. Singers, their rounds, the last turn and the remembered keys stay, so later
// requests go on from the same rotation.
Result<int> Queue::clear() {
    sqlite3* db = m_db->handle();
    int cleared = 0;
    Result<bool> done = write([&]() -> Result<bool> {
        Query update(db,
                     "UPDATE queue_entries SET state = 'removed', position = NULL, done_at = unixepoch() "
                     "WHERE state IN ('waiting', 'pending')");
        if (!update.run()) return failure(update);
        // Counts the rows of the latest change on this connection, so it must follow the update
        // directly.
        cleared = sqlite3_changes(db);
        return true;
    });
    if (!done) return Error{done.error()};
    return cleared;
}

// Takes the next turn: entries whose song is not available are skipped and listed, and the first
// available one is marked sung as it is handed out. With three waiting and the first unavailable,
// skipped holds one, the second becomes the turn and the third moves up to position 1. When
// nothing can be sung, the turn has no entry, which is not an Error.
Result<Turn> Queue::next() {
    sqlite3* db = m_db->handle();
    Turn turn;
    Result<bool> done = write([&]() -> Result<bool> {
        // The callback fills a variable outside itself, so it starts from an empty turn; running
        // it again would otherwise list the skipped entries twice.
        turn = Turn{};
        // The list supplies what the caller is shown, the rotation the order. Both are read in the
        // same transaction and sorted the same way, so they start with the same entry, and index 0
        // below relies on that.
        Result<std::vector<QueueEntry>> order = entries(db, "waiting");
        if (!order) return Error{order.error()};
        Result<Rotation> rotation = loadRotation(db);
        if (!rotation) return Error{rotation.error()};
        for (const QueueEntry& entry : *order) {
            if (!entry.available) {
                // Its song was taken out of the library or its file is gone: the singer's turn
                // passes to their next request rather than the night stopping at it.
                turn.skipped.emplace_back(entry, entry.singer + "'s request \"" + entry.title + "\" by " +
                                                     entry.artist +
                                                     " was skipped: the song is no longer in the library.");
                // Takes the entry out without counting it as sung; next() is called only for the
                // one that is handed out.
                rotation.value().remove(0);
                Result<bool> skipped = setState(db, entry.id, "skipped");
                if (!skipped) return skipped;
                continue;
            }
            rotation.value().next();
            Result<bool> sung = setState(db, entry.id, "sung");
            if (!sung) return sung;
            // Keeps one key for each singer and song, the newest replacing the older. It is stored
            // when the song's turn comes, so a request that is removed or skipped leaves no key.
            // The song id cannot be NULL here, because an available entry has a song row.
            Query remember(db,
                           "INSERT INTO queue_keys(singer_id, song_id, key) "
                           "SELECT singer_id, song_id, key FROM queue_entries WHERE id = ?1 "
                           "ON CONFLICT(singer_id, song_id) DO UPDATE SET key = excluded.key");
            if (!remember.bind(1, entry.id).run()) return failure(remember);
            turn.entry = entry;
            // The copied entry still carries its old place, but it has left the order, so the
            // caller gets 0.
            turn.entry->position = 0;
            break;
        }
        return saveRotation(db, *rotation);
    });
    if (!done) return Error{done.error()};
    return turn;
}

// The name goes through singerName as in add(), so both look under the same folded form. A singer
// not yet known gives an empty optional and is not added.
Result<std::optional<int>> Queue::rememberedKey(const std::string& singer, std::int64_t songId) {
    Result<SingerName> name = singerName(singer);
    if (!name) return Error{name.error()};
    return keyFor(m_db->handle(), name->folded, songId);
}

// Applies to requests made from now on. Those already pending stay so after switching it off,
// until they are approved or refused.
Result<bool> Queue::setApprovalRequired(bool required) {
    sqlite3* db = m_db->handle();
    return write([&]() -> Result<bool> {
        Query update(db, "UPDATE queue_rotation SET require_approval = ?1 WHERE id = 1");
        if (!update.bind(1, std::int64_t{required ? 1 : 0}).run()) return failure(update);
        return true;
    });
}

// The setting lives in the single row that the schema inserts, so finding no row is treated as a
// failure, not as "off".
Result<bool> Queue::approvalRequired() {
    Query read(m_db->handle(), "SELECT require_approval FROM queue_rotation WHERE id = 1");
    if (read.row()) return read.integer(0) != 0;
    return failure(read);
}

// The waits in this list add up only the pending entries before each one, not the waiting queue,
// so they do not tell when a singer would be on.
Result<std::vector<QueueEntry>> Queue::awaitingApproval() { return entries(m_db->handle(), "pending"); }

// The pending state is checked inside the transaction, so a request that was approved or refused
// meanwhile gives an Error and is not placed a second time.
Result<QueueEntry> Queue::approve(std::int64_t entryId) {
    sqlite3* db = m_db->handle();
    Result<bool> done = write([&]() -> Result<bool> {
        Result<std::vector<QueueEntry>> pending = entries(db, "pending", entryId);
        if (!pending) return Error{pending.error()};
        if (pending->empty()) {
            return Error{"No request " + std::to_string(entryId) + " is waiting for approval. Nothing was changed."};
        }
        return placeInOrder(db, entryId);
    });
    if (!done) return Error{done.error()};
    return entryById(db, "waiting", entryId);
}

// A pending entry has no place in the rotation, so changing its state is enough and no positions
// need saving. The returned copy is taken first and shows the request as it was.
Result<QueueEntry> Queue::refuse(std::int64_t entryId) {
    sqlite3* db = m_db->handle();
    QueueEntry refused;
    Result<bool> done = write([&]() -> Result<bool> {
        Result<std::vector<QueueEntry>> pending = entries(db, "pending", entryId);
        if (!pending) return Error{pending.error()};
        if (pending->empty()) {
            return Error{"No request " + std::to_string(entryId) + " is waiting for approval. Nothing was changed."};
        }
        refused = pending->front();
        return setState(db, entryId, "removed");
    });
    if (!done) return Error{done.error()};
    return refused;
}

std::string nextLine(const QueueEntry& entry) { return "Next: " + entry.singer + " \u2014 " + entry.title; }

}  // namespace syllabeat::library
