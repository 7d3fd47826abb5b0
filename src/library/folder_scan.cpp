/*
 * Brings the library's rows for one folder into line with the disk. Three stages run at once,
 * joined by bounded queues: one thread walks and lists directories, a second looks up their known
 * rows and reads new or changed groups, and the calling thread writes batches, one transaction
 * each. Each batch commits its last directory as the resume point, so a scan cut short goes on
 * from there. Directories written are stamped with the scan's generation, and only after a full
 * walk are those with an older stamp deleted. A failed write or a cancel stops all stages.
 */
#include "library/folder_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "library/song_files.h"
#include "library/song_index.h"
#include "library/sql_row.h"
#include "library/text_fold.h"
#include "lyrics/unique_fd.h"

namespace syllabeat::library {

namespace {

// A batch is committed when ScanOptions::batchReads groups have been read, or this many
// directories listed: small enough that a cut loses little, large enough that commits cost
// little.
constexpr std::size_t kBatchDirectories = 1024;
// How many directories the walk lists ahead of the lookups.
constexpr std::size_t kListedAhead = 256;

// The key of a directory that could not be listed, among its problems.
constexpr std::string_view kUnlistedKey = "/";

// The seconds are widened to 64 bits before the multiplication, so 2 s and 5 ns give 2000000005
// without overflow on a platform with a narrower time type.
std::int64_t mtimeNsOf(const struct stat& info) {
    return std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// One directory's entries, both lists sorted by name. When error is set, both lists are empty and
// mean "unknown", not "nothing there".
struct Listing {
    std::vector<DirEntry> files;
    std::vector<std::string> subdirectories;
    std::string error;  // the directory could not be listed
};

// With filesToo false only subdirectories come back: walk asks for that when a directory's own
// files were committed before a cut, but directories below it may not have been.
Listing listDirectory(const std::string& path, bool filesToo) {
    Listing listing;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        listing.error = lyrics::errnoText(errno);
        return listing;
    }
    const int fd = ::dirfd(dir);
    while (dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The type readdir reports spares a stat for plain directories; file systems that do not
        // report it give DT_UNKNOWN, which is settled by fstatat below.
        unsigned char type = entry->d_type;
        const bool wanted = fileTypeOf(name) != FileType::Other;
        if (type == DT_DIR) {
            listing.subdirectories.emplace_back(name);
            continue;
        }
        if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN) continue;
        // A plain file that would not be kept is dropped by name alone, before the cost of
        // fstatat. Links and unknown entries must go on, since they may turn out to be something
        // else.
        if (type == DT_REG && (!filesToo || !wanted)) continue;
        // A dangling link, or an entry deleted since readdir returned it, fails in fstatat and is
        // passed over; the rest of the directory is still listed.
        struct stat info {};
        // Links to files count as the files; links to directories are not followed (a link
        // back up would never end).
        if (::fstatat(fd, entry->d_name, &info, 0) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            if (type == DT_UNKNOWN) listing.subdirectories.emplace_back(name);
            continue;
        }
        if (!S_ISREG(info.st_mode) || !filesToo || !wanted) continue;
        listing.files.push_back({std::string(name), std::int64_t(info.st_size), mtimeNsOf(info)});
    }
    ::closedir(dir);
    // readdir gives no useful order. Sorting each level by bytes makes the depth-first walk visit
    // directories in exactly the order walksBefore computes, which resuming depends on.
    std::sort(listing.subdirectories.begin(), listing.subdirectories.end());
    std::sort(listing.files.begin(), listing.files.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return listing;
}

// Splits at slashes: "a/b" gives "a" and "b", and the empty path, the folder itself, gives no
// parts, so it sorts before all others. The views point into the caller's string and must not
// outlive it.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// The byte after the prefix has to be a slash: "a/b" is an ancestor of "a/b/c" but not of "a/bc".
// The empty path is an ancestor of everything.
bool isAncestorOrSelf(std::string_view ancestor, std::string_view path) {
    if (ancestor.empty()) return true;
    return path == ancestor || (path.size() > ancestor.size() && path.substr(0, ancestor.size()) == ancestor &&
                                path[ancestor.size()] == '/');
}

// What the library already holds for one group. The id belongs to the problems table or the songs
// table depending on the flag, so the two must not be mixed.
struct Existing {
    std::int64_t id = 0;
    std::uint64_t signature = 0;
    bool problem = false;  // a row of problems, not of songs
};

// The result of reading one group. The keys and runs are filled in only when the outcome holds a
// song.
struct Read {
    GroupOutcome outcome;
    std::string titleKey;
    std::string artistKey;
    UnspacedRuns runs;
};

// One directory on its way through the stages: the walk fills the paths and files, enqueue the
// groups, existing rows and toRead, readBatch the reads. reads[k] belongs to groups[toRead[k]], so
// with toRead {0, 3} the second read is that of group 3.
struct DirWork {
    std::string relative;
    std::string absolute;
    std::vector<DirEntry> files;
    std::vector<FileGroup> groups;
    std::map<std::string, Existing> existing;  // by key
    std::vector<std::size_t> toRead;           // indices into groups
    std::vector<Read> reads;                   // beside toRead
    std::string listError;
};

// Serves a single run(). It keeps references to the database and the options, so both must outlive
// it. The calling thread alone uses m_db; the thread that runs produce() has its own connection.
class FolderScan {
public:
    FolderScan(Database& db, std::int64_t folderId, std::string folderPath, const ScanOptions& options)
        : m_db(db), m_folderId(folderId), m_folderPath(std::move(folderPath)), m_options(options) {
        m_totals.folder = m_folderPath;
    }

    Result<FolderScanResult> run() {
        // The indexes of a large library take tens of megabytes; a first scan inserts into
        // them all over, and a cache of the default 2 MB reread their pages for every batch.
        (void)m_db.exec("PRAGMA cache_size = -32768");
        Result<bool> prepared = prepare();
        if (!prepared) return Error{prepared.error()};
        FolderScanResult result;
        // A folder that is away ends the run before start(), so its generation and resume point
        // stay as they were and its songs are flagged missing rather than deleted.
        if (!present()) {
            Result<bool> marked = markMissing(true);
            if (!marked) return Error{marked.error()};
            result.missing = true;
            result.totals = m_totals;
            return result;
        }
        Result<bool> unmarked = markMissing(false);
        if (!unmarked) return Error{unmarked.error()};
        Result<bool> started = start();
        if (!started) return Error{started.error()};
        // A scan cut before its first batch was committed has no resume point, so it starts from
        // the top and is not reported as resumed.
        result.resumed = !m_resumeAfter.empty();
        Result<bool> reading = openReader();
        if (!reading) return Error{reading.error()};
        // One thread walks, lists and reads ahead while this one writes what it has read.
        std::thread producer([this] { produce(); });
        // Returns when the last batch is written or after a failure or cancel, having then set
        // m_stop, so the join that follows cannot wait on a thread blocked at a full queue.
        consume();
        producer.join();
        if (!m_failure.empty()) return Error{m_failure};
        // After a cancel, the directories not yet reached still carry an older generation, and
        // finish() would delete their songs as gone.
        if (!m_stopped) {
            Result<bool> finished = finish();
            if (!finished) return Error{finished.error()};
        }
        result.cancelled = m_stopped;
        result.totals = m_totals;
        (void)m_db.exec("PRAGMA cache_size = -2000");
        return result;
    }

private:
    Result<bool> prepare() {
        sqlite3* db = m_db.handle();
        // The numbers ?1 to ?16 mean the same columns here and in the update below, so that
        // bindSong can fill either statement; the update adds ?17 for the row's id.
        m_insertSong = Statement(db,
                                 "INSERT INTO songs(folder_id, dir, path, stem, format, title, artist, title_key, "
                                 "artist_key, audio, zip_member, signature, size, mtime_ns, uni, bi) VALUES "
                                 "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
        // The length and the problem noted belonged to the old content, so they are cleared along
        // with the change; the row keeps its id.
        m_updateSong = Statement(db,
                                 "UPDATE songs SET path = ?3, format = ?5, title = ?6, artist = ?7, title_key = ?8, "
                                 "artist_key = ?9, audio = ?10, zip_member = ?11, signature = ?12, size = ?13, "
                                 "mtime_ns = ?14, uni = ?15, bi = ?16, length_ms = NULL, length_problem = '', "
                                 "problem = '', missing = 0 WHERE id = ?17 AND folder_id = ?1 AND dir = ?2 AND stem "
                                 "= ?4");
        m_deleteSong = Statement(db, "DELETE FROM songs WHERE id = ?1");
        m_insertProblem = Statement(db,
                                    "INSERT OR REPLACE INTO problems(folder_id, dir, path, stem, signature, reason) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        m_deleteProblem = Statement(db, "DELETE FROM problems WHERE id = ?1");
        // Adds the directory or, when it is already known, moves its stamp to the current
        // generation. Directories without songs get a row too.
        m_seenDir = Statement(db,
                              "INSERT INTO dirs(folder_id, path, seen_generation) VALUES (?1, ?2, ?3) ON "
                              "CONFLICT(folder_id, path) DO UPDATE SET seen_generation = excluded.seen_generation");
        // Comparing a prefix with substr keeps % and _ in folder names from acting as wildcards,
        // as they would with LIKE. For "a/b" the first four characters must be "a/b/", which takes
        // in "a/b/c" but not "a/bc".
        m_seenBelow = Statement(db,
                                "UPDATE dirs SET seen_generation = ?3 WHERE folder_id = ?1 AND substr(path, 1, "
                                "length(?2) + 1) = ?2 || '/'");
        m_resumePoint = Statement(db, "UPDATE folders SET resume_after = ?2 WHERE id = ?1");
        for (const Statement* stmt : {&m_insertSong, &m_updateSong, &m_deleteSong, &m_insertProblem, &m_deleteProblem,
                                      &m_seenDir, &m_seenBelow, &m_resumePoint})
            if (!stmt->ok()) return m_db.failure(sqlite3_errcode(db));
        return true;
    }

    // A connection of its own for what the walk looks up, so that it runs beside the writes.
    Result<bool> openReader() {
        sqlite3* raw = nullptr;
        const int code = sqlite3_open_v2(m_db.path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        // Taken over before the code is checked, because SQLite can hand back a connection even
        // when opening fails, and that one has to be closed as well.
        m_reader.reset(raw);
        if (code != SQLITE_OK) return m_db.failure(code);
        // The timeout is a setting of each connection, so the one on the writing connection does
        // not count here.
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        // The last column tells the two tables apart: 0 for a song, 1 for a problem. Looking rows
        // up ahead of the writer works because a directory is walked once per scan and a batch
        // changes rows of its own directories only.
        m_selectExisting = Statement(raw,
                                     "SELECT stem, signature, id, 0 FROM songs WHERE folder_id = ?1 AND dir = ?2 "
                                     "UNION ALL SELECT stem, signature, id, 1 FROM problems WHERE folder_id = ?1 AND "
                                     "dir = ?2");
        if (!m_selectExisting.ok())
            return Error{"The song library " + m_db.path() + " could not be read: " + sqlite3_errmsg(raw) + "."};
        return true;
    }

    std::int64_t songCount() {
        Statement count(m_db.handle(), "SELECT count(*) FROM songs WHERE folder_id = ?1");
        bindInt(count.get(), 1, m_folderId);
        return sqlite3_step(count.get()) == SQLITE_ROW ? columnInt(count.get(), 0) : 0;
    }

    // An unplugged drive leaves its mount point behind, empty: a folder that held songs and
    // now holds nothing at all is taken to be away, not emptied.
    bool present() {
        struct stat info {};
        if (::stat(m_folderPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
        // A folder that exists but cannot be opened counts as away, so its songs are flagged and
        // kept.
        DIR* dir = ::opendir(m_folderPath.c_str());
        if (!dir) return false;
        bool empty = true;
        while (dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                empty = false;
                break;
            }
        }
        ::closedir(dir);
        // An empty folder with 40 songs in the library is away; an empty one with none is simply
        // empty and is scanned as usual.
        return !empty || songCount() == 0;
    }

    // Flags the folder and its songs in one transaction, so that they cannot disagree. The
    // condition on missing leaves rows that already have the value unwritten, which makes the
    // usual call, with nothing to change, cheap.
    Result<bool> markMissing(bool missing) {
        return m_db.inTransaction([&]() -> Result<bool> {
            Statement folder(m_db.handle(), "UPDATE folders SET missing = ?2 WHERE id = ?1 AND missing <> ?2");
            Statement songs(m_db.handle(), "UPDATE songs SET missing = ?2 WHERE folder_id = ?1 AND missing <> ?2");
            for (Statement* stmt : {&folder, &songs}) {
                bindInt(stmt->get(), 1, m_folderId);
                bindInt(stmt->get(), 2, missing ? 1 : 0);
                const int code = sqlite3_step(stmt->get());
                if (code != SQLITE_DONE) return m_db.failure(code);
            }
            return true;
        });
    }

    // Begins a scan, or takes up the one a cut left unfinished.
    Result<bool> start() {
        return m_db.inTransaction([&]() -> Result<bool> {
            Statement read(m_db.handle(),
                           "SELECT scan_generation, scan_running, resume_after FROM folders WHERE id = ?1");
            bindInt(read.get(), 1, m_folderId);
            if (sqlite3_step(read.get()) != SQLITE_ROW)
                return Error{"The folder " + m_folderPath + " is no longer in the library."};
            // Say the last finished scan was generation 4. A new one stores 5 and sets
            // scan_running; if it is cut after committing "b/c", the next run finds scan_running
            // set, stays at 5 and goes on after "b/c".
            m_generation = columnInt(read.get(), 0);
            const bool running = columnInt(read.get(), 1) != 0;
            m_resumeAfter = running ? columnText(read.get(), 2) : std::string();
            // The generation must not move on for a resumed scan: the directories committed before
            // the cut carry it, and with a higher one finish() would take them for gone.
            if (running) return true;
            ++m_generation;
            Statement begin(
                m_db.handle(),
                "UPDATE folders SET scan_generation = ?2, scan_running = 1, resume_after = '' WHERE id = ?1");
            bindInt(begin.get(), 1, m_folderId);
            bindInt(begin.get(), 2, m_generation);
            const int code = sqlite3_step(begin.get());
            return code == SQLITE_DONE ? Result<bool>(true) : m_db.failure(code);
        });
    }

    // Relaxed order is enough, since the flag stands alone and no other data is read on the
    // strength of it.
    bool cancelled() const { return m_options.cancel && m_options.cancel->load(std::memory_order_relaxed); }

    std::string absolute(const std::string& relative) const {
        return relative.empty() ? m_folderPath : m_folderPath + "/" + relative;
    }

    // Depth first, names in byte order: the order resume_after is compared in.
    void walk(const std::string& relative) {
        if (m_stop) return;
        // With resume point "b/c", "a" is done and skipped whole; "b" is done but leads to the
        // point, so it is listed for its subdirectories alone; so is "b/c" itself, because what
        // lies below it comes later in the walk; "b/d" is not done and is handled in full.
        const bool done = !m_resumeAfter.empty() && !walksBefore(m_resumeAfter, relative);
        if (done && !isAncestorOrSelf(relative, m_resumeAfter)) return;  // all of it committed
        Listing listing = listDirectory(absolute(relative), !done);
        if (!done) {
            DirWork work;
            work.relative = relative;
            work.absolute = absolute(relative);
            work.files = std::move(listing.files);
            work.listError = listing.error;
            // The directory is handed on before its subdirectories are walked. Parents thus reach
            // the writer ahead of their children, as the resume order requires.
            list(std::move(work));
        }
        for (const std::string& sub : listing.subdirectories) {
            walk(relative.empty() ? sub : relative + "/" + sub);
            if (m_stop) return;
        }
    }

    // Runs on the thread of produce(), with the reader connection. Decides which groups need
    // reading and closes the batch when it is large enough.
    void enqueue(DirWork work) {
        work.groups = groupFiles(work.files);
        Statement& select = m_selectExisting;
        select.reset();
        bindInt(select.get(), 1, m_folderId);
        bindText(select.get(), 2, work.relative);
        while (sqlite3_step(select.get()) == SQLITE_ROW)
            work.existing[columnText(select.get(), 0)] = {
                columnInt(select.get(), 2), std::uint64_t(columnInt(select.get(), 1)), columnInt(select.get(), 3) != 0};
        // Ends the read transaction, so that the reader neither holds on to an old snapshot nor
        // keeps the WAL from being checkpointed while files are read.
        select.reset();
        for (std::size_t k = 0; k < work.groups.size(); ++k) {
            // A group is read when it has no row or its signature differs. A problem row counts as
            // well, so a file that failed before is not tried again until it changes.
            const auto found = work.existing.find(work.groups[k].key);
            if (found == work.existing.end() || found->second.signature != work.groups[k].signature)
                work.toRead.push_back(k);
        }
        m_pendingReads += work.toRead.size();
        m_batch.push_back(std::move(work));
        // Checked after a whole directory was added, so a directory is never split between
        // batches, which a resume point naming a directory relies on. With batchReads 500 and 499
        // reads pending, a directory with 300 more makes a batch of 799. A batchReads of 0 works
        // as 1.
        if (m_pendingReads >= std::max<std::size_t>(1, m_options.batchReads) || m_batch.size() >= kBatchDirectories)
            seal();
    }

    // The walk's thread hands each directory listed to the thread that looks up what the
    // library holds of it and reads what changed: listing is as slow as the rest together.
    void list(DirWork work) {
        std::unique_lock<std::mutex> lock(m_queueMutex);
        // Holding the walk back here bounds the memory when listing runs faster than reading.
        // After a stop the entry is still queued, but nobody takes it.
        m_queueChanged.wait(lock, [this] { return m_listed.size() < kListedAhead || m_stop; });
        m_listed.push_back(std::move(work));
        m_queueChanged.notify_all();
    }

    void produce() {
        std::thread lister([this] {
            walk("");
            const std::lock_guard<std::mutex> lock(m_queueMutex);
            // Set under the mutex, so the change cannot fall between the other thread's check of
            // its condition and its going to sleep.
            m_walked = true;
            m_queueChanged.notify_all();
        });
        while (true) {
            DirWork work;
            {
                std::unique_lock<std::mutex> lock(m_queueMutex);
                m_queueChanged.wait(lock, [this] { return !m_listed.empty() || m_walked || m_stop; });
                // The walk may have ended while directories are still queued, so the loop ends
                // only when the queue is empty, or at once on a stop.
                if (m_listed.empty() || m_stop) break;
                work = std::move(m_listed.front());
                m_listed.pop_front();
                m_queueChanged.notify_all();
            }
            // Done without the lock, so that the walk can go on queueing while the database is
            // asked and files are read.
            enqueue(std::move(work));
        }
        lister.join();
        // The last batch rarely reaches a limit, so it is handed over here. This must come before
        // m_produced is set, or the writer could leave without it.
        seal();
        const std::lock_guard<std::mutex> lock(m_queueMutex);
        m_produced = true;
        m_queueChanged.notify_all();
    }

    // Reads the batch's groups and hands it to the writer, at most two batches ahead of it.
    void seal() {
        if (m_batch.empty() || m_stop) return;
        // The reading happens before the lock is taken; otherwise the writer could not fetch a
        // finished batch in the meantime.
        readBatch();
        std::unique_lock<std::mutex> lock(m_queueMutex);
        m_queueChanged.wait(lock, [this] { return m_ready.size() < 2 || m_stop; });
        m_ready.push_back(std::move(m_batch));
        // A moved-from vector holds an unspecified value; clearing it makes it surely empty for
        // the next batch.
        m_batch.clear();
        m_pendingReads = 0;
        m_queueChanged.notify_all();
    }

    // Runs on the calling thread, the one that owns the writing connection. Batches are written in
    // the order they were sealed, so the resume point only moves forward.
    void consume() {
        while (true) {
            std::vector<DirWork> batch;
            {
                std::unique_lock<std::mutex> lock(m_queueMutex);
                m_queueChanged.wait(lock, [this] { return !m_ready.empty() || m_produced; });
                // The wait ended with nothing ready, which means that produce() is done and every
                // batch has been taken.
                if (m_ready.empty()) return;
                batch = std::move(m_ready.front());
                m_ready.pop_front();
                m_queueChanged.notify_all();
            }
            write(batch);
            if (!m_failure.empty() || m_stopped) {
                const std::lock_guard<std::mutex> lock(m_queueMutex);
                // Set under the mutex and announced to all, so that a walk waiting for room and a
                // reader waiting for work both wake up and leave.
                m_stop = true;
                m_queueChanged.notify_all();
                return;
            }
        }
    }

    void readBatch() {
        std::vector<std::pair<DirWork*, std::size_t>> tasks;
        for (DirWork& work : m_batch) {
            // Sized before any thread starts, and not changed while they run: each task then
            // writes to a slot of its own and needs no lock.
            work.reads.resize(work.toRead.size());
            for (std::size_t k = 0; k < work.toRead.size(); ++k) tasks.emplace_back(&work, k);
        }
        // Threads take the next task from this counter, so a few slow files do not hold up a share
        // dealt out beforehand.
        std::atomic<std::size_t> next{0};
        auto reader = [&] {
            for (std::size_t task = next++; task < tasks.size(); task = next++) {
                DirWork& work = *tasks[task].first;
                const std::size_t k = tasks[task].second;
                Read& read = work.reads[k];
                read.outcome = readGroup(work.absolute, work.files, work.groups[work.toRead[k]], m_options.fileRead);
                if (read.outcome.song) {
                    read.titleKey = foldText(read.outcome.song->title);
                    read.artistKey = foldText(read.outcome.song->artist);
                    read.runs = unspacedRuns(read.titleKey + " " + read.artistKey);
                }
            }
        };
        // One thread for every eight tasks, rounded up, within readerThreads: 20 tasks give (20 +
        // 7) / 8 = 3, and 100 give 13, cut to 4 if that is the limit. The current thread is one of
        // them, so the pool starts at 1, and a batch without tasks starts none.
        const std::size_t threads =
            std::min<std::size_t>(std::size_t(std::max(1, m_options.readerThreads)), (tasks.size() + 7) / 8);
        std::vector<std::thread> pool;
        for (std::size_t k = 1; k < threads; ++k) pool.emplace_back(reader);
        reader();
        for (std::thread& thread : pool) thread.join();
    }

    // Runs a statement once and makes it ready for the next use. The reset also clears the
    // bindings, so callers bind every parameter again each time.
    Result<bool> step(Statement& stmt) {
        const int code = sqlite3_step(stmt.get());
        stmt.reset();
        if (code != SQLITE_DONE && code != SQLITE_ROW) return m_db.failure(code);
        return true;
    }

    void bindSong(Statement& stmt, const DirWork& work, const FileGroup& group, const Read& read) {
        const FoundSong& song = *read.outcome.song;
        sqlite3_stmt* s = stmt.get();
        bindInt(s, 1, m_folderId);
        bindText(s, 2, work.relative);
        bindText(s, 3, song.path);
        bindText(s, 4, group.key);
        bindText(s, 5, song.format);
        bindText(s, 6, song.title);
        bindText(s, 7, song.artist);
        bindText(s, 8, read.titleKey);
        bindText(s, 9, read.artistKey);
        bindText(s, 10, song.audio);
        bindText(s, 11, song.zipMember);
        // SQLite integers are signed, so a signature with its top bit set is stored as a negative
        // number; enqueue casts it back and compares the same 64 bits.
        bindInt(s, 12, std::int64_t(group.signature));
        bindInt(s, 13, song.size);
        bindInt(s, 14, song.mtimeNs);
        bindText(s, 15, read.runs.uni);
        bindText(s, 16, read.runs.bi);
    }

    Result<bool> removeRow(const Existing& row) {
        if (!row.problem) {
            // The search entry is removed while the song's row still stands with the values that
            // were indexed; after the delete, the id would lead to no row.
            Result<bool> unindexed = unindexSong(m_db, row.id);
            if (!unindexed) return unindexed;
        }
        Statement& stmt = row.problem ? m_deleteProblem : m_deleteSong;
        bindInt(stmt.get(), 1, row.id);
        if (!row.problem) ++m_totals.songsRemoved;
        return step(stmt);
    }

    Result<bool> problemRow(const DirWork& work, const FileGroup& group, const std::string& path,
                            const std::string& reason) {
        sqlite3_stmt* s = m_insertProblem.get();
        bindInt(s, 1, m_folderId);
        bindText(s, 2, work.relative);
        bindText(s, 3, path);
        bindText(s, 4, group.key);
        bindInt(s, 5, std::int64_t(group.signature));
        bindText(s, 6, reason);
        // An empty reason marks a group that is merely passed over, which is no problem to report.
        if (!reason.empty()) ++m_totals.problems;
        return step(m_insertProblem);
    }

    // Brings the rows of one directory up to date. Runs inside the transaction of write(), so an
    // error at any step undoes the whole batch.
    Result<bool> writeDirectory(DirWork& work) {
        if (!work.listError.empty()) {
            // What was found there before stays until the directory can be read again.
            FileGroup unlisted;
            // A file name cannot contain a slash, so this key cannot clash with a file's. Once the
            // directory can be listed again, the row has no group on disk and is removed like any
            // other that vanished.
            unlisted.key = std::string(kUnlistedKey);
            Result<bool> noted = problemRow(work, unlisted, work.absolute,
                                            "The folder " + work.absolute + " could not be read (" + work.listError +
                                                "); the songs found in it before are kept. Make it readable and scan "
                                                "again.");
            if (!noted) return noted;
            // The walk did not get below this directory either. Stamping it and what is known
            // below it as seen keeps finish() from deleting, for an unreadable "a", the songs of
            // "a/b".
            for (Statement* stmt : {&m_seenDir, &m_seenBelow}) {
                bindInt(stmt->get(), 1, m_folderId);
                bindText(stmt->get(), 2, work.relative);
                bindInt(stmt->get(), 3, m_generation);
                Result<bool> seen = step(*stmt);
                if (!seen) return seen;
            }
            return true;
        }
        std::map<std::string, bool> onDisk;
        for (const FileGroup& group : work.groups) onDisk[group.key] = true;
        // Rows whose group has left the directory. A song renamed from "x" to "y" is removed here
        // and added below, and so counts once in each total.
        for (const auto& [key, row] : work.existing) {
            if (onDisk.count(key)) continue;
            Result<bool> removed = removeRow(row);
            if (!removed) return removed;
        }
        for (std::size_t k = 0; k < work.toRead.size(); ++k) {
            const FileGroup& group = work.groups[work.toRead[k]];
            const Read& read = work.reads[k];
            const auto old = work.existing.find(group.key);
            const Existing* before = old == work.existing.end() ? nullptr : &old->second;
            if (read.outcome.song) {
                // The group failed before and is a song now: its problem row goes, and the song is
                // inserted as a new one below.
                if (before && before->problem) {
                    Result<bool> removed = removeRow(*before);
                    if (!removed) return removed;
                }
                if (before && !before->problem) {
                    // The order matters: the old text leaves the search before the row is
                    // overwritten, and the new text enters it only after the update.
                    Result<bool> unindexed = unindexSong(m_db, before->id);
                    if (!unindexed) return unindexed;
                    bindSong(m_updateSong, work, group, read);
                    bindInt(m_updateSong.get(), 17, before->id);
                    ++m_totals.songsChanged;
                    Result<bool> updated = step(m_updateSong);
                    if (!updated) return updated;
                    Result<bool> indexed = indexSong(m_db, before->id);
                    if (!indexed) return indexed;
                } else {
                    bindSong(m_insertSong, work, group, read);
                    ++m_totals.songsAdded;
                    Result<bool> inserted = step(m_insertSong);
                    if (!inserted) return inserted;
                    // Only the first new id is kept. The new songs are not indexed one by one
                    // here; write() passes this id on once, at the end of the batch.
                    if (m_firstNewId == 0) m_firstNewId = sqlite3_last_insert_rowid(m_db.handle());
                }
                continue;
            }
            // Whether the old row was a song or a problem, it gives way to one with the new
            // signature. A song that can no longer be read therefore counts as removed.
            if (before) {
                Result<bool> removed = removeRow(*before);
                if (!removed) return removed;
            }
            // A group passed over (a .txt that is no song) is kept with no reason, so that it
            // is not read again while it is unchanged.
            const std::string path = read.outcome.problem ? read.outcome.problem->path
                                                          : work.absolute + "/" + work.files[group.files.front()].name;
            Result<bool> noted =
                problemRow(work, group, path, read.outcome.problem ? read.outcome.problem->reason : "");
            if (!noted) return noted;
        }
        // Stamped even when it holds no songs, because finish() recognises deleted directories by
        // their rows in dirs alone.
        bindInt(m_seenDir.get(), 1, m_folderId);
        bindText(m_seenDir.get(), 2, work.relative);
        bindInt(m_seenDir.get(), 3, m_generation);
        return step(m_seenDir);
    }

    // Commits one batch: rows, search entries and resume point stand or fall together. After a
    // cut, the next run therefore neither skips a directory nor takes one as done whose rows are
    // absent. The batch is not empty, since seal() hands over none that is.
    void write(std::vector<DirWork>& batch) {
        Result<bool> written = m_db.inTransaction([&]() -> Result<bool> {
            m_firstNewId = 0;
            for (DirWork& work : batch) {
                Result<bool> done = writeDirectory(work);
                if (!done) return done;
            }
            // The songs this batch added enter the search in one statement.
            if (m_firstNewId != 0) {
                Result<bool> indexed = indexSongsFrom(m_db, m_firstNewId);
                if (!indexed) return indexed;
            }
            bindInt(m_resumePoint.get(), 1, m_folderId);
            bindText(m_resumePoint.get(), 2, batch.back().relative);
            return step(m_resumePoint);
        });
        // The totals may already include work that was rolled back, but run() then returns the
        // error alone and they are not reported.
        if (!written) {
            m_failure = written.error();
            return;
        }
        m_totals.directoriesDone += std::int64_t(batch.size());
        for (const DirWork& work : batch) m_totals.filesSeen += std::int64_t(work.files.size());
        m_totals.directory = batch.back().relative;
        if (m_options.progress) m_options.progress(m_totals);
        // Looked at only after a commit, so a cancel loses nothing that was written, and the next
        // scan resumes after this batch.
        if (cancelled()) m_stopped = true;
    }

    // The whole folder was seen: what is in no directory seen is gone.
    Result<bool> finish() {
        // A cut in here undoes all of it and leaves scan_running set, so the next run takes up the
        // same generation and comes back to this step.
        return m_db.inTransaction([&]() -> Result<bool> {
            Result<bool> unindexed = unindexGoneDirectories(m_db, m_folderId, m_generation);
            if (!unindexed) return unindexed;
            Statement gone(m_db.handle(),
                           "SELECT count(*) FROM songs WHERE folder_id = ?1 AND dir IN (SELECT path FROM dirs WHERE "
                           "folder_id = ?1 AND seen_generation < ?2)");
            Statement songs(m_db.handle(),
                            "DELETE FROM songs WHERE folder_id = ?1 AND dir IN (SELECT path FROM dirs WHERE "
                            "folder_id = ?1 AND seen_generation < ?2)");
            Statement problems(m_db.handle(),
                               "DELETE FROM problems WHERE folder_id = ?1 AND dir IN (SELECT path FROM dirs WHERE "
                               "folder_id = ?1 AND seen_generation < ?2)");
            Statement dirs(m_db.handle(), "DELETE FROM dirs WHERE folder_id = ?1 AND seen_generation < ?2");
            Statement folder(m_db.handle(),
                             "UPDATE folders SET scan_running = 0, scan_complete = 1, resume_after = '' WHERE id = ?1");
            // The order counts: the songs are counted before they are deleted, and the dirs rows
            // go after the songs and problems, whose statements look them up. In generation 5, a
            // directory still stamped 4 was not met.
            for (Statement* stmt : {&gone, &songs, &problems, &dirs, &folder}) {
                bindInt(stmt->get(), 1, m_folderId);
                // The folder statement has no second parameter, so binding one would fail.
                if (stmt != &folder) bindInt(stmt->get(), 2, m_generation);
                const int code = sqlite3_step(stmt->get());
                if (code == SQLITE_ROW)
                    m_totals.songsRemoved += columnInt(stmt->get(), 0);
                else if (code != SQLITE_DONE)
                    return m_db.failure(code);
            }
            return true;
        });
    }

    Database& m_db;
    std::int64_t m_folderId;
    std::string m_folderPath;
    const ScanOptions& m_options;
    ScanProgress m_totals;
    // Set in start(), before the other threads exist, and not changed afterwards, so it is read
    // without the lock; the same holds for m_resumeAfter.
    std::int64_t m_generation = 0;
    std::string m_resumeAfter;
    struct CloseReader {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    // Declared before m_selectExisting, so that the statement prepared on it is destroyed first.
    std::unique_ptr<sqlite3, CloseReader> m_reader;
    // The walk's side: the batch being gathered.
    std::vector<DirWork> m_batch;
    // The groups to read in the batch being gathered; seal() sets it back to zero along with the
    // batch.
    std::size_t m_pendingReads = 0;
    // Between the walk and the writer.
    std::mutex m_queueMutex;
    // One condition serves waits for room, for work and for the end, hence notify_all: waking a
    // single thread could pick one whose condition has not changed.
    std::condition_variable m_queueChanged;
    std::deque<std::vector<DirWork>> m_ready;
    std::deque<DirWork> m_listed;
    bool m_walked = false;
    bool m_produced = false;
    // Tells the other threads to leave, after a cancel or a failure alike. Atomic because walk()
    // and seal() also read it without the lock.
    std::atomic<bool> m_stop{false};
    std::int64_t m_firstNewId = 0;  // the first song the batch being written added, 0 for none
    // Set by a cancel only, and used by the calling thread alone; run() skips finish() because of
    // it.
    bool m_stopped = false;
    std::string m_failure;
    Statement m_selectExisting, m_insertSong, m_updateSong, m_deleteSong, m_insertProblem, m_deleteProblem, m_seenDir,
        m_seenBelow, m_resumePoint;
};

}  // namespace

// Compares part by part, as the walk descends: "a/b" comes before "a-b", because "a" sorts before
// "a-b". Comparing whole strings would turn them round, since '-' is a lower byte than '/'. Equal
// paths give false, so the resume point itself counts as done.
bool walksBefore(std::string_view a, std::string_view b) {
    const std::vector<std::string_view> left = components(a);
    const std::vector<std::string_view> right = components(b);
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

Result<FolderScanResult> scanOneFolder(Database& db, std::int64_t folderId, const std::string& folderPath,
                                       const ScanOptions& options) {
    return FolderScan(db, folderId, folderPath, options).run();
}

}  // namespace syllabeat::library
