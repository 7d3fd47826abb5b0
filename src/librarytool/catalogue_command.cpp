/*
 * Carries out the add, scan, search and stats subcommands on the song library. catalogueCommand
 * opens one Library and lends it by reference to the handler the parsed Invocation asks for. Add
 * and scan share a path: headers are scanned first, with progress on err and a summary on out,
 * then the lengths still wanted are read from the audio. Search prints either tabbed lines or
 * JSON, for one query or for a stream of them. Library and queue errors go through failed, so they
 * end as one line on err and exit code 1.
 */
#include <atomic>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "commands.h"
#include "length_reader.h"
#include "library/library.h"
#include "library/queue.h"
#include "library_tool.h"

namespace syllabeat::librarytool {

namespace {

// Bounds the songs being read at once. A song inside a zip is held whole in memory while its
// length is read, so raising this raises peak memory as well as disk load.
constexpr int kLengthThreads = 4;

// Gives back the exit code so that a caller can report and leave in one return statement.
int failed(std::ostream& err, const std::string& message) {
    err << "syllabeat-library: " << message << '\n';
    return kExitFailed;
}

// "1 folder", "3 folders".
std::string counted(std::int64_t n, const std::string& word) {
    return std::to_string(n) + ' ' + word + (n == 1 ? "" : "s");
}

// With a folder "/music" and a directory "live" the line starts "scanning /music/live: "; an empty
// directory leaves the slash out. The flush lets each line show while the scan is still running.
void printProgress(std::ostream& err, const library::ScanProgress& p) {
    err << "scanning " << p.folder << (p.directory.empty() ? "" : "/" + p.directory) << ": "
        << counted(p.directoriesDone, "folder") << ", " << counted(p.filesSeen, "file") << ", "
        << counted(p.songsAdded, "song") << " added\n"
        << std::flush;
}

void printSummary(std::ostream& out, const library::ScanReport& report) {
    for (const library::ScanProgress& folder : report.folders) {
        out << folder.folder << ": " << folder.songsAdded << " added, " << folder.songsChanged << " changed, "
            << folder.songsRemoved << " removed, " << folder.problems << " with problems ("
            << counted(folder.filesSeen, "file") << " in " << counted(folder.directoriesDone, "folder") << ")\n";
    }
    if (report.cancelled) out << "The scan was stopped; the next scan goes on where it stopped.\n";
}

// The second pass: lengths read from the audio files (see length_reader.h), several files at
// a time; the lengths are written from this thread alone, as the library wants. A file that
// cannot be read is noted on its song, which is then not read again until it changes.
int readLengths(library::Library& lib, std::ostream& out, std::ostream& err) {
    // The limit of 1 << 30, over a billion songs, is there to ask for all of them in one list.
    lyrics::Result<std::vector<library::LengthWanted>> wanted = lib.songsWithoutLength(1 << 30);
    if (!wanted) return failed(err, wanted.error());
    // Sized in full before the threads start, so no slot moves while they write. Each slot belongs
    // to the one thread that claimed its index, which is why the vector needs no lock.
    std::vector<std::optional<lyrics::Result<std::int64_t>>> lengths(wanted->size());
    std::atomic<std::size_t> nextSong = 0;
    {
        // The inner block is what ends the pass: leaving it destroys the jthreads, which joins
        // them. Nothing below may read lengths before that.
        std::vector<std::jthread> readers;
        for (int i = 0; i < kLengthThreads; ++i) {
            readers.emplace_back([&] {
                // nextSong++ hands each index to exactly one thread. With 2 songs, two claims get
                // 0 and 1 and the later ones get 2 or more, which ends those threads.
                for (std::size_t n = nextSong++; n < wanted->size(); n = nextSong++) {
                    lengths[n] = readSongLengthMs((*wanted)[n]);
                }
            });
        }
    }
    std::size_t read = 0;
    for (std::size_t i = 0; i < wanted->size(); ++i) {
        // The optional is filled for every index by now, since the threads stop only once the
        // indexes have run out.
        const lyrics::Result<std::int64_t>& length = *lengths[i];
        const std::int64_t id = (*wanted)[i].id;
        // A failed read is an outcome to store, not a reason to stop; only a failed write to the
        // library ends the command.
        lyrics::Result<bool> stored = length ? lib.setLength(id, *length) : lib.setLengthUnreadable(id, length.error());
        if (!stored) return failed(err, stored.error());
        if (length) ++read;
    }
    out << "lengths: " << read << " read, " << (wanted->size() - read) << " could not be read\n";
    return kExitOk;
}

// Add registers and scans its folders one by one, so an error at the third leaves the first two
// already handled and summed up. The length pass comes once, after every folder, and an error
// before it skips it.
int addOrScan(const Invocation& invocation, library::Library& lib, std::ostream& out, std::ostream& err) {
    library::ScanOptions options;
    options.progress = [&err](const library::ScanProgress& p) { printProgress(err, p); };
    if (invocation.command == Command::Add) {
        for (const std::string& dir : invocation.words) {
            lyrics::Result<library::Folder> folder = lib.addFolder(dir);
            if (!folder) return failed(err, folder.error());
            // Scans the path addFolder gave back rather than the word that was typed.
            lyrics::Result<library::ScanReport> report = lib.scanFolder(folder->path, options);
            if (!report) return failed(err, report.error());
            printSummary(out, *report);
        }
    } else {
        lyrics::Result<library::ScanReport> report = lib.scan(options);
        if (!report) return failed(err, report.error());
        printSummary(out, *report);
    }
    return invocation.readLengths ? readLengths(lib, out, err) : kExitOk;
}

nlohmann::json hitJson(const library::SearchHit& hit) {
    nlohmann::json json = {{"id", hit.id},     {"title", hit.title},   {"artist", hit.artist},
                           {"path", hit.path}, {"format", hit.format}, {"missing", hit.missing}};
    // The key is present even for a song of unknown length, as null, so a reader can tell "not
    // known" from a length of 0.
    json["length_ms"] = hit.lengthMs ? nlohmann::json(*hit.lengthMs) : nlohmann::json(nullptr);
    return json;
}

// One query's matches: lines of ID, artist, title and path, or one JSON array on one line
// (several queries) or spread out (one).
bool printMatches(library::Library& lib, const Invocation& invocation, const std::string& query, bool oneLine,
                  std::ostream& out, std::ostream& err) {
    lyrics::Result<std::vector<library::SearchHit>> hits = lib.search(query, invocation.limit);
    if (!hits) {
        failed(err, hits.error());
        return false;
    }
    if (invocation.json) {
        nlohmann::json array = nlohmann::json::array();
        for (const library::SearchHit& hit : *hits) array.push_back(hitJson(hit));
        out << (oneLine ? array.dump() : array.dump(2)) << '\n';
    } else {
        for (const library::SearchHit& hit : *hits) {
            out << hit.id << '\t' << hit.artist << '\t' << hit.title << '\t' << hit.path << '\n';
        }
    }
    return true;
}

int search(const Invocation& invocation, library::Library& lib, std::istream& in, std::ostream& out,
           std::ostream& err) {
    if (!invocation.fromStdin) {
        std::string query;
        // Joins the words with single spaces: "dancing" and "queen" become "dancing queen".
        for (const std::string& word : invocation.words) query += (query.empty() ? "" : " ") + word;
        return printMatches(lib, invocation, query, false, out, err) ? kExitOk : kExitFailed;
    }
    // A program on the other end of a pipe waits for each answer before it sends the next
    // query: every answer is flushed whole.
    std::string query;
    while (std::getline(in, query)) {
        // Input with CRLF line ends leaves a '\r' that getline keeps; "abba\r" must be searched as
        // "abba".
        if (!query.empty() && query.back() == '\r') query.pop_back();
        if (!printMatches(lib, invocation, query, true, out, err)) return kExitFailed;
        // An empty line marks the end of a tabbed answer, and is all that a query without matches
        // prints. JSON needs no mark, as each answer is one line, "[]" included.
        if (!invocation.json) out << '\n';
        out.flush();
    }
    return kExitOk;
}

// Fetches everything before printing anything, so an error leaves no half list on out. The queue
// is opened on the library's own database.
int stats(library::Library& lib, std::ostream& out, std::ostream& err) {
    lyrics::Result<library::Stats> counts = lib.stats();
    if (!counts) return failed(err, counts.error());
    lyrics::Result<library::Queue> queue = library::Queue::open(lib.database());
    if (!queue) return failed(err, queue.error());
    lyrics::Result<std::vector<library::QueueEntry>> waiting = queue.value().list();
    if (!waiting) return failed(err, waiting.error());
    out << "songs\t" << counts->songs << '\n';
    for (const auto& [format, count] : counts->byFormat) out << "  " << format << '\t' << count << '\n';
    out << "missing\t" << counts->missing << '\n'
        << "problems\t" << counts->problems << '\n'
        << "folders\t" << counts->folders << '\n'
        << "queue\t" << waiting->size() << '\n'
        << "database bytes\t" << counts->databaseBytes << '\n';
    return kExitOk;
}

}  // namespace

// The Library lives in this function until the handler returns. The default case answers commands
// that do not belong here, such as the queue ones, which runLibraryTool sends to queueCommand.
int catalogueCommand(const Invocation& invocation, std::istream& in, std::ostream& out, std::ostream& err) {
    lyrics::Result<library::Library> lib =
        library::Library::open(invocation.db.empty() ? library::defaultDatabasePath() : invocation.db);
    if (!lib) return failed(err, lib.error());
    switch (invocation.command) {
    case Command::Add:
    case Command::Scan: return addOrScan(invocation, lib.value(), out, err);
    case Command::Search: return search(invocation, lib.value(), in, out, err);
    case Command::Stats: return stats(lib.value(), out, err);
    default: return kExitUsage;
    }
}

}  // namespace syllabeat::librarytool
