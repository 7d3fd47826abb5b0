// The singers' queue on a busy night: 40 singers with 5 requests each waiting, and the cost
// of each change (written through to the disk, as every queue change is) and of a listing.
// Prints the median and the 99th percentile of each, in milliseconds.
//
//   queue_bench DIR      (DIR: an empty folder on the disk the library will live on)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/library.h"
#include "library/queue.h"

namespace fs = std::filesystem;
using namespace syllabeat::library;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSingers = 40;
constexpr int kRequestsEach = 5;
constexpr int kSongs = 200;

// Collects the samples of one operation. Each caller reads the clock, does the work, calls add at
// once and only then checks the result, so the check is not timed.
struct Timings {
    std::vector<double> ms;
    void add(Clock::time_point start) {
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    void print(const char* what) {
        // Sorts the samples in place, so their order in time is gone afterwards. There must be at
        // least one.
        std::sort(ms.begin(), ms.end());
        // 200 samples give index 100 for p50 and 198 for p99; with 100 samples p99 is index 99,
        // the slowest one.
        const auto at = [&](double share) { return ms[std::min(ms.size() - 1, std::size_t(share * ms.size()))]; };
        std::printf("%-34s p50 %7.3f ms   p99 %7.3f ms   (%zu)\n", what, at(0.5), at(0.99), ms.size());
    }
};

// Returns false so that run can report and leave in one statement.
bool fail(const std::string& message) {
    std::fprintf(stderr, "queue_bench: %s\n", message.c_str());
    return false;
}

// Songs as UltraStar files with a stand-in audio file beside each: the scan reads headers only.
void makeSongs(const fs::path& folder) {
    fs::create_directories(folder);
    for (int i = 0; i < kSongs; ++i) {
        const std::string stem = "song" + std::to_string(i);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the scan. The songs are spread over 17 bands.
        std::ofstream(folder / (stem + ".txt")) << "#TITLE:Song " << i << "\n#ARTIST:Band " << i % 17
                                                << "\n#MP3:" << stem << ".mp3\n#BPM:300\n#GAP:0\n: 0 4 0 La\nE\n";
        std::ofstream(folder / (stem + ".mp3")) << "ID3";
    }
}

bool run(const fs::path& dir) {
    makeSongs(dir / "songs");
    Result<Library> lib = Library::open((dir / "library.sqlite3").string());
    if (!lib) return fail(lib.error());
    Result<Folder> folder = lib.value().addFolder((dir / "songs").string());
    if (!folder) return fail(folder.error());
    if (Result<ScanReport> scanned = lib.value().scan(); !scanned) return fail(scanned.error());
    std::vector<std::int64_t> songIds;
    for (int i = 0; i < kSongs; ++i) {
        // Any song's id will do for the queue, so the first hit is enough. A search without a hit
        // is passed over, which is why the adds below take their index modulo songIds.size().
        Result<std::vector<SearchHit>> hit = lib.value().search("Song " + std::to_string(i), 1);
        if (hit && !hit->empty()) songIds.push_back(hit->front().id);
    }
    if (songIds.empty()) return fail("the scan found no songs");
    Result<Queue> opened = Queue::open(lib.value().database());
    if (!opened) return fail(opened.error());
    Queue& queue = opened.value();

    Timings adds, lists, moves, nexts;
    // The rounds are outside and the singers inside, so everyone has a first request in before
    // anyone's second.
    for (int round = 0; round < kRequestsEach; ++round) {
        for (int s = 0; s < kSingers; ++s) {
            const auto start = Clock::now();
            // With all 200 ids found, singer 0 takes songs 0 to 4 and singer 1 songs 7 to 11;
            // singer 29 starts at 203 and wraps to 3.
            Result<QueueEntry> added = queue.add(QueueRequest{songIds[(s * 7 + round) % songIds.size()],
                                                              "Singer " + std::to_string(s), std::nullopt, "host"});
            adds.add(start);
            if (!added) return fail(added.error());
        }
    }
    for (int i = 0; i < 100; ++i) {
        auto start = Clock::now();
        Result<std::vector<QueueEntry>> list = queue.list();
        lists.add(start);
        if (!list) return fail(list.error());
        start = Clock::now();
        // The first number is the size of the list just read, so the listing has to come first in
        // each pass; the second runs from 1 to 10 and starts over.
        Result<QueueEntry> moved = queue.move(static_cast<int>(list->size()), 1 + i % 10);
        moves.add(start);
        if (!moved) return fail(moved.error());
    }
    for (int i = 0; i < 100; ++i) {
        const auto start = Clock::now();
        Result<Turn> turn = queue.next();
        nexts.add(start);
        if (!turn) return fail(turn.error());
        // Keep the night going at the same length.
        if (turn->entry) {
            // This add is left out of the timings, so the add line counts only the requests that
            // built the queue. Every request made here names a song, so songId is set.
            Result<QueueEntry> again =
                queue.add(QueueRequest{*turn->entry->songId, turn->entry->singer, std::nullopt, "host"});
            if (!again) return fail(again.error());
        }
    }
    std::printf("%d singers, %d entries waiting, synchronous = FULL for each change\n", kSingers,
                kSingers * kRequestsEach);
    adds.print("add (placed by the rotation)");
    lists.print("list (with waits)");
    moves.print("move");
    nexts.print("next (sung, key remembered)");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: queue_bench DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    const bool ok = run(dir);
    std::error_code ignored;
    // Clears up after a failed run as well, but removes only what run made; DIR itself stays.
    fs::remove_all(dir / "songs", ignored);
    // SQLite may leave -wal and -shm files beside the database. A missing one is no error here.
    for (const char* name : {"library.sqlite3", "library.sqlite3-wal", "library.sqlite3-shm"})
        fs::remove(dir / name, ignored);
    return ok ? 0 : 1;
}
