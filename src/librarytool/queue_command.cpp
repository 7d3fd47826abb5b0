/*
 * Carries out the queue commands. queueCommand opens the database, then a queue on it, and run
 * makes the queue call for the command and prints the outcome. Results go to out, while errors and
 * notes for the host go to err, so that output piped to another program holds results alone. A
 * failure that ends the command goes through failed, which also supplies the exit code.
 */
#include <ostream>

#include "commands.h"
#include "library/database.h"
#include "library/queue.h"
#include "library_tool.h"
#include "queue_text.h"

namespace syllabeat::librarytool {

namespace {

int failed(std::ostream& err, const std::string& message) {
    err << "syllabeat-library: " << message << '\n';
    return kExitFailed;
}

int run(const Invocation& invocation, library::Queue& queue, std::ostream& out, std::ostream& err) {
    switch (invocation.command) {
    case Command::QueueAdd: {
        library::QueueRequest request{invocation.songId, invocation.singer, invocation.key, library::kRequestedByHost};
        std::optional<int> remembered;
        // Looked up only for the note below; the request itself still goes out without a key. A
        // failed lookup costs the note, not the entry.
        if (!invocation.key) {
            lyrics::Result<std::optional<int>> key = queue.rememberedKey(invocation.singer, invocation.songId);
            if (key) remembered = *key;
        }
        lyrics::Result<library::QueueEntry> entry = queue.add(request);
        if (!entry) return failed(err, entry.error());
        out << entryLine(*entry) << '\n';
        if (remembered) {
            err << entry->singer << " last sang this song in key " << keyText(*remembered)
                << ", so it is offered again (--key chooses another).\n";
        }
        return kExitOk;
    }
    case Command::QueueList: {
        lyrics::Result<std::vector<library::QueueEntry>> list = queue.list();
        if (!list) return failed(err, list.error());
        if (invocation.json) {
            // An array from the start: a default json value is null, so an empty queue would print
            // as null instead of [].
            nlohmann::json array = nlohmann::json::array();
            for (const library::QueueEntry& entry : *list) array.push_back(entryJson(entry));
            out << array.dump(2) << '\n';
        } else {
            for (const library::QueueEntry& entry : *list) out << entryLine(entry) << '\n';
        }
        return kExitOk;
    }
    case Command::QueueNext: {
        lyrics::Result<library::Turn> turn = queue.next();
        if (!turn) return failed(err, turn.error());
        // Printed before the entry is checked, so that these messages also appear when no one is
        // left to sing.
        for (const auto& skipped : turn->skipped) err << skipped.second << '\n';
        // An empty queue is a failure here, unlike in QueueList, so a script can tell it from a
        // turn by the exit code.
        if (!turn->entry) return failed(err, "The queue is empty: no one is waiting to sing.");
        const library::QueueEntry& entry = *turn->entry;
        out << entry.singer << '\t' << entry.artist << '\t' << entry.title << '\t' << "key " << keyText(entry.key)
            << '\t' << entry.path << '\n';
        // For the host at the terminal: who to call up after this song.
        lyrics::Result<std::optional<library::QueueEntry>> upcoming = queue.upcoming();
        // The turn is already printed, so a failed lookup only drops this note and the command
        // still succeeds.
        if (upcoming && upcoming->has_value()) err << library::nextLine(**upcoming) << '\n';
        return kExitOk;
    }
    case Command::QueueRemove: {
        lyrics::Result<library::QueueEntry> entry = queue.remove(invocation.from);
        if (!entry) return failed(err, entry.error());
        out << "Removed: " << entry->singer << '\t' << entry->artist << '\t' << entry->title << '\n';
        return kExitOk;
    }
    case Command::QueueMove: {
        lyrics::Result<library::QueueEntry> entry = queue.move(invocation.from, invocation.to);
        if (!entry) return failed(err, entry.error());
        out << entryLine(*entry) << '\n';
        return kExitOk;
    }
    case Command::QueueClear: {
        lyrics::Result<int> cleared = queue.clear();
        if (!cleared) return failed(err, cleared.error());
        out << "Removed " << *cleared << (*cleared == 1 ? " entry" : " entries") << " from the queue.\n";
        return kExitOk;
    }
    default: return kExitUsage;
    }
}

}  // namespace

int queueCommand(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    lyrics::Result<library::Database> db =
        library::Database::open(invocation.db.empty() ? library::defaultDatabasePath() : invocation.db);
    if (!db) return failed(err, db.error());
    // db is declared before the queue and so destroyed after it: the database object outlives the
    // queue opened on it.
    lyrics::Result<library::Queue> queue = library::Queue::open(db.value());
    if (!queue) return failed(err, queue.error());
    return run(invocation, queue.value(), out, err);
}

}  // namespace syllabeat::librarytool
