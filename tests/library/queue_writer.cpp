// A second process for the queue's tests: adds COUNT requests of SINGER for song SONG_ID to
// the queue in DB, printing "added ID" as soon as each one is committed.
//   queue_writer DB SINGER SONG_ID COUNT

#include <cstdio>
#include <string>

#include "library/database.h"
#include "library/queue.h"

int main(int argc, char** argv) {
    using namespace syllabeat::library;
    if (argc != 5) {
        std::fprintf(stderr, "usage: queue_writer DB SINGER SONG_ID COUNT\n");
        return 2;
    }
    Result<Database> db = Database::open(argv[1]);
    if (!db) {
        std::fprintf(stderr, "%s\n", db.error().c_str());
        return 1;
    }
    Result<Queue> queue = Queue::open(db.value());
    if (!queue) {
        std::fprintf(stderr, "%s\n", queue.error().c_str());
        return 1;
    }
    const long count = std::stol(argv[4]);
    for (long i = 0; i < count; ++i) {
        Result<QueueEntry> entry = queue.value().add(QueueRequest{std::stoll(argv[3]), argv[2], std::nullopt, "host"});
        if (!entry) {
            std::fprintf(stderr, "%s\n", entry.error().c_str());
            return 1;
        }
        std::printf("added %lld\n", static_cast<long long>(entry->id));
        std::fflush(stdout);
    }
    return 0;
}
