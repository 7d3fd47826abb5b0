#pragma once
// The singers' queue of a karaoke night, kept in the library's database so that the windows,
// the syllabeat-library command and the guests' page share it. Every change is one short
// transaction written through to the disk before it returns (synchronous = FULL while it
// commits): what a window has shown survives a crash or a power cut. The play order is the
// rotation of rotation.h; "move" and "play next" are the host's overrides of it.
//
// An entry copies its song's title, artist and path when it is added, so that a song taken
// out of the library stays in the queue, said to be unavailable, and next() skips it with a
// message instead of it silently vanishing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library/database.h"

namespace syllabeat::library {

constexpr int kMinKey = -6;
constexpr int kMaxKey = 6;
constexpr const char* kRequestedByHost = "host";

struct QueueRequest {
    std::int64_t songId = 0;
    std::string singer;                          // as typed; see singer_name.h
    std::optional<int> key;                      // none: the key this singer last sang it in, else 0
    std::string requestedBy = kRequestedByHost;  // "host", or the guest's address
};

struct QueueEntry {
    std::int64_t id = 0;
    int position = 0;  // in the play order, from 1; 0 when not waiting in it
    std::string singer;
    std::optional<std::int64_t> songId;  // none once the song has left the library
    std::string title;
    std::string artist;
    std::string path;
    std::optional<std::int64_t> lengthMs;
    int key = 0;
    std::string requestedBy;
    bool approved = true;
    bool available = true;  // the song is in the library and its file was there at the last scan
    // How long until this entry's turn: the lengths of the songs before it that are known,
    // and how many before it have no known length.
    std::int64_t waitMs = 0;
    int unknownLengthsBefore = 0;
};

struct Turn {
    std::optional<QueueEntry> entry;  // none when no one is waiting
    // Entries taken off before it because their song is no longer there, each with a message.
    std::vector<std::pair<QueueEntry, std::string>> skipped;
};

class Rotation;

class Queue {
public:
    // Creates the queue's tables in the database when they are not there yet.
    static Result<Queue> open(Database& db);

    // Places a request where the rotation puts it. A song that is not in the library, a key
    // outside kMinKey..kMaxKey and a name singer_name.h refuses are refused with a message.
    // While approval is required, a guest's request waits for approve() outside the order.
    Result<QueueEntry> add(const QueueRequest& request);

    // The play order, numbered from 1, with each entry's wait.
    Result<std::vector<QueueEntry>> list();
    // The first entry: what the windows show as "Next: SINGER — TITLE". None when empty.
    Result<std::optional<QueueEntry>> upcoming();

    // Host overrides; positions count from 1 as list() numbers them. Each gives the entry it
    // moved or removed.
    Result<QueueEntry> move(int from, int to);
    Result<QueueEntry> playNext(int position);
    Result<QueueEntry> remove(int position);
    // The same by the entry's id, for a window or page that showed the list a moment ago:
    // another program may have added or sung entries since, shifting the positions.
    Result<QueueEntry> moveEntry(std::int64_t entryId, int to);
    Result<QueueEntry> removeEntry(std::int64_t entryId);
    // Empties the play order; the singers keep their places in the rotation. How many went.
    Result<int> clear();

    // Takes the first entry off as sung: remembers the singer's turn and the key for next
    // time, and gives it.
    Result<Turn> next();

    // The key this singer last sang this song in, if they have.
    Result<std::optional<int>> rememberedKey(const std::string& singer, std::int64_t songId);

    // Guests' requests may be made to wait for the host's approval (off by default).
    Result<bool> setApprovalRequired(bool required);
    Result<bool> approvalRequired();
    Result<std::vector<QueueEntry>> awaitingApproval();
    // Places a waiting guest's request in the play order; gives it with its position.
    Result<QueueEntry> approve(std::int64_t entryId);
    // Takes a guest's request that waits for approval off (the host refuses it, or the guest
    // takes it back); gives it as it was.
    Result<QueueEntry> refuse(std::int64_t entryId);

private:
    struct EntryRef {
        int position = 0;  // from 1, when id is 0
        std::int64_t id = 0;
    };
    explicit Queue(Database& db) : m_db(&db) {}
    static Result<std::size_t> indexOf(const Rotation& rotation, const EntryRef& ref);
    Result<QueueEntry> moveWhere(const EntryRef& ref, int to);
    Result<QueueEntry> removeWhere(const EntryRef& ref);
    // Runs work as one transaction, committed with a full sync.
    Result<bool> write(const std::function<Result<bool>()>& work);

    Database* m_db;
};

// "Next: SINGER — TITLE", the line the windows show.
std::string nextLine(const QueueEntry& entry);

}  // namespace syllabeat::library
