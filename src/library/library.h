#pragma once
// The song library: the folders a karaoke host adds, the songs a scan finds in them, and the
// search over their titles and artists. Standard C++ on SQLite, no Qt, so that the windows,
// the syllabeat-library command and the guests' page share it. One Library per thread; any
// number of processes may hold the same file.
//
// A song is what the player opens as one: a lyrics file (.sbt, .lrc, UltraStar .txt, karaoke
// MIDI, the lyrics tool's .json) with its audio, an MP3+CDG pair, or a .zip holding exactly
// one such pair. An audio file with several lyrics files beside it is one song, the lyrics
// taken in the player's order (.sbt, .cdg, .kar, .txt, .lrc, .json).

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/database.h"

namespace syllabeat::library {

struct Folder {
    std::int64_t id = 0;
    std::string path;
    bool missing = false;       // not there at the last scan: its songs are kept, marked missing
    bool scanComplete = false;  // a scan has gone through it to its end at least once
    std::string resumeAfter;    // an unfinished scan goes on after this directory ("" when none)
    std::int64_t songs = 0;
};

struct SongRecord {
    std::int64_t id = 0;
    std::string path;    // the file the player opens
    std::string format;  // "sbt", "cdg", "zip", "kar", "midi", "ultrastar", "lrc", "json"
    std::string title;
    std::string artist;
    std::string folder;  // the added folder it was found in
    std::string audio;   // the audio file it plays (for a zip: the member's name inside it)
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::optional<std::int64_t> lengthMs;  // unknown until the background reader has read it
    bool missing = false;
    std::string problem;  // what was wrong with it, though it is listed ("" when nothing)
};

struct SearchHit {
    std::int64_t id = 0;
    std::string title;
    std::string artist;
    std::string path;
    std::string format;
    std::optional<std::int64_t> lengthMs;
    bool missing = false;
};

// A file the scan could not make a song of, or a song with something wrong with it.
struct Problem {
    std::string path;
    std::string reason;     // a sentence
    std::int64_t song = 0;  // the song it belongs to, 0 when the file is not listed as one
};

struct Stats {
    std::int64_t songs = 0;
    std::map<std::string, std::int64_t> byFormat;
    std::int64_t missing = 0;
    std::int64_t problems = 0;
    std::int64_t folders = 0;
    std::int64_t databaseBytes = 0;
};

struct ScanProgress {
    std::string folder;     // the added folder being scanned
    std::string directory;  // the last directory committed, relative to it ("" for the folder)
    std::int64_t directoriesDone = 0;
    std::int64_t filesSeen = 0;
    std::int64_t songsAdded = 0;
    std::int64_t songsChanged = 0;
    std::int64_t songsRemoved = 0;
    std::int64_t problems = 0;
};

struct ScanOptions {
    // Called on the thread that called scan, after each batch of directories is committed.
    std::function<void(const ScanProgress&)> progress;
    // Set from any thread to stop after the batch being written; what is committed stays and
    // the next scan goes on from there.
    const std::atomic<bool>* cancel = nullptr;
    // Called with every file the scan opens to read (headers, zip listings): a test's way to
    // see what is read again. Called from the reading threads, several at once.
    std::function<void(const std::string& path)> fileRead;
    int readerThreads = 4;  // threads that read headers; the calling thread alone writes
    // Songs read before they are committed together: fewer lose less to a cut, more write faster.
    std::size_t batchReads = 4096;
};

struct ScanReport {
    std::vector<ScanProgress> folders;  // one per folder scanned, its totals
    bool cancelled = false;
    bool resumed = false;  // some folder went on from an unfinished scan
};

// A song whose audio length is not known yet.
struct LengthWanted {
    std::int64_t id = 0;
    std::string audio;      // the audio file (for a zip: the zip)
    std::string zipMember;  // the audio's name inside the zip, "" when not zipped
};

class Library {
public:
    // Opens (creating when needed) the library database at path.
    static Result<Library> open(const std::string& path);

    Library(Library&&) noexcept;
    Library& operator=(Library&&) noexcept;
    ~Library();

    Database& database();

    // Adds a folder (an absolute path; a relative one is made absolute). Adding it again
    // gives the folder already there. A path that is no folder is refused.
    Result<Folder> addFolder(const std::string& path);
    // The folder and every song and problem found in it go. False when it was not added.
    Result<bool> removeFolder(const std::string& path);
    Result<std::vector<Folder>> folders();

    // Scans every added folder: new, changed (size, modification time) and removed songs.
    // Headers only: no audio is decoded. A folder that is gone marks its songs missing.
    Result<ScanReport> scan(const ScanOptions& options = {});
    Result<ScanReport> scanFolder(const std::string& path, const ScanOptions& options = {});

    // Songs whose titles and artists have words beginning with each word of the query
    // (case and accents ignored), or, in scripts written without spaces, holding the run
    // typed. Best first. Missing songs are found and flagged.
    Result<std::vector<SearchHit>> search(std::string_view query, int limit = 50);

    Result<SongRecord> song(std::int64_t id);
    Result<Stats> stats();
    Result<std::vector<Problem>> problems(int limit = 1000);

    // The background reading of audio lengths: the caller reads (FFmpeg, in the windows) and
    // stores them.
    Result<std::vector<LengthWanted>> songsWithoutLength(int limit);
    Result<bool> setLength(std::int64_t id, std::int64_t lengthMs);
    // The audio could not be read: the song is not handed out again until it changes, and
    // its problem says why.
    Result<bool> setLengthUnreadable(std::int64_t id, const std::string& reason);
    // Reads up to `limit` lengths with `reader` (nothing: unreadable, with its reason) and
    // stores each as it comes; returns how many were stored.
    using LengthReader = std::function<Result<std::int64_t>(const LengthWanted&)>;
    Result<int> readLengths(const LengthReader& reader, int limit);

private:
    struct State;
    explicit Library(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}  // namespace syllabeat::library
