// The song library at a karaoke host's sizes: makes a library of N songs (lyrics files beside
// hard links of one short MP3, in artist folders, titles and artists in several scripts),
// then measures the first scan against reading every non-audio file with cat, an unchanged
// rescan against listing every file with find, the search's p50 and p99 over as-you-type
// queries, the database's size and the memory the open library takes.
//
//   library_bench DIR N...        e.g. library_bench /tmp/library-bench 10000 100000 250000
//   library_bench --memory DB QUERIES_FILE   (run by the above: RSS growth in a fresh process)

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "library/library.h"

namespace fs = std::filesystem;
using syllabeat::library::Library;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// First and last names are drawn apart from each other, so one artist can mix scripts, as in
// "Ирина Smith".
const std::vector<std::string> kFirstNames = {
    "John",   "Mary",   "Beyoncé",   "José",    "Zoë",    "Björk",  "Renée",  "Chloé", "Ana",    "Léa",   "Søren",
    "Ýr",     "Miguel", "Françoise", "Jürgen",  "Ólafur", "Dmitri", "Αλέξης", "Ирина", "Сергей", "Νίκος", "Yuki",
    "Taylor", "Elvis",  "Aretha",    "Whitney", "Frank",  "Dolly",  "Céline", "Édith", "Stevie", "Bruce"};
const std::vector<std::string> kLastNames = {
    "Smith",    "Knowles",   "González", "Müller",      "Dupré",   "Nørgaard",     "Åberg",
    "Piaf",     "Dion",      "Wonder",   "Springsteen", "Parton",  "Sinatra",      "Houston",
    "Franklin", "Presley",   "Swift",    "Петров",      "Иванова", "Παπαδόπουλος", "Lindqvist",
    "O'Brien",  "McCartney", "Jackson",  "Mercury",     "Bowie",   "Adèle",        "Hernández"};
const std::vector<std::string> kBands = {"宇多田ヒカル", "周杰倫", "王菲",   "安室奈美恵", "中島みゆき",
                                         "SMAP",         "嵐",     "五月天", "米津玄師",   "Mr.Children"};
const std::vector<std::string> kWords = {
    "love",      "heart",  "night",  "dance",  "rain", "fire",    "dream",    "baby",    "tonight", "forever",
    "crazy",     "summer", "river",  "star",   "blue", "home",    "time",     "light",   "world",   "angel",
    "wonderful", "girl",   "boy",    "moon",   "sun",  "road",    "wild",     "happy",   "sweet",   "golden",
    "remember",  "stay",   "shine",  "café",   "déjà", "vu",      "señorita", "corazón", "über",    "fiancée",
    "naïve",     "résumé", "piñata", "любовь", "ночь", "калинка", "сердце",   "αγάπη",   "θάλασσα", "καρδιά",
    "me",        "you",    "my",     "the",    "of",   "in",      "on",       "don't",   "stop",    "believe",
    "hold",      "never",  "again",  "little", "big",  "money"};
const std::vector<std::string> kCjkTitles = {"北京欢迎你",
                                             "世界に一つだけの花",
                                             "月亮代表我的心",
                                             "千本桜",
                                             "夜に駆ける",
                                             "残酷な天使のテーゼ",
                                             "甜蜜蜜",
                                             "小幸运",
                                             "恋するフォーチュンクッキー",
                                             "上を向いて歩こう",
                                             "後來",
                                             "童話",
                                             "晴天",
                                             "レモン"};

struct SongName {
    std::string artist;
    std::string title;
};

// One title in twelve is taken whole from kCjkTitles, whoever the artist is; the others are one to
// four words from kWords. Titles can repeat, so callers must not use them as unique keys.
SongName songName(std::mt19937& random, const std::string& artist) {
    SongName name;
    name.artist = artist;
    if (random() % 12 == 0) {
        name.title = kCjkTitles[random() % kCjkTitles.size()];
        return name;
    }
    const int words = 1 + int(random() % 4);
    for (int k = 0; k < words; ++k) {
        std::string word = kWords[random() % kWords.size()];
        // Only a first byte from a to z is raised. Words such as "über" or "любовь" begin with a
        // multi-byte character, and changing its first byte alone would break the UTF-8.
        if (k == 0 && word[0] >= 'a' && word[0] <= 'z') word[0] = char(word[0] - 'a' + 'A');
        name.title += (k ? " " : "") + word;
    }
    return name;
}

// Each index divisible by 15 gives a band: indexes 0 and 15 get the bare name, later ones their
// number, as in "SMAP 30". The others get a suffix from index 100 on, so 250 ends in " 2". Two
// indexes can still give the same name, and those artists then share a folder.
std::string artistName(std::mt19937& random, int index) {
    if (index % 15 == 0) return kBands[random() % kBands.size()] + (index > 15 ? " " + std::to_string(index) : "");
    return kFirstNames[random() % kFirstNames.size()] + " " + kLastNames[random() % kLastNames.size()] +
           (index >= 100 ? " " + std::to_string(index / 100) : "");
}

// A lyrics file of a few hundred syllables, as a real song has.
std::string sbtFile(const SongName& name) {
    const std::string sep = "\x11";
    std::string bytes = "\xEF\xBB\xBF";
    // The title follows "MP3" directly, with no separator between them; the separator byte ends
    // each field from there on.
    bytes += "MP3" + name.title + sep + "2001" + sep + name.artist + sep + "Syllabeat" + sep;
    // Times run from 800 to 75550 in steps of 250, padded with a space on either side. Every
    // eighth syllable carries the line break inside its text, before the separator.
    for (int k = 0; k < 300; ++k)
        bytes += (k % 8 == 7 ? "la\r\n" : "la") + sep + " " + std::to_string(800 + 250 * k) + " " + sep;
    return bytes;
}

std::string lrcFile(const SongName& name) {
    std::string text = "[ti:" + name.title + "]\n[ar:" + name.artist + "]\n";
    // k / 10 is the minute and 10 + k % 10 * 5 the second: k = 9 gives [00:55.00] and k = 10 gives
    // [01:10.00]. The seconds stay between 10 and 55, so they need no zero padding, and the times
    // keep rising.
    for (int k = 0; k < 40; ++k)
        text += "[0" + std::to_string(k / 10) + ":" + std::to_string(10 + k % 10 * 5) + ".00]la la la la\n";
    return text;
}

std::string ultrastarFile(const SongName& name, const std::string& audio) {
    std::string text =
        "#TITLE:" + name.title + "\n#ARTIST:" + name.artist + "\n#MP3:" + audio + "\n#BPM:300\n#GAP:1000\n";
    // A note starts every 4 beats and lasts 3, so notes never overlap.
    for (int k = 0; k < 200; ++k) text += ": " + std::to_string(k * 4) + " 3 5 la\n";
    return text + "E\n";
}

// The strings go in unescaped, so the word lists must hold no double quote or backslash. The audio
// name has been through safeName, which replaces double quotes.
std::string jsonFile(const SongName& name, const std::string& audio) {
    std::string records;
    for (int k = 0; k < 100; ++k)
        records += std::string(k ? "," : "") + R"({"text":"la","time":)" + std::to_string(800 + k * 250) + "}";
    return R"({"audio":")" + audio + R"(","author":")" + name.artist + R"(","cyear":"2001","records":[)" + records +
           R"(],"songname":")" + name.title + R"(","tag":"MP3","writer":"Me"})";
}

// The folder must exist already, since ofstream makes none. Binary mode keeps the line ends and
// the separator bytes as they were built.
void write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// With hard links, thousands of songs share the disk blocks of one file. Where a link is refused,
// for instance because the file system has none or the file has reached its limit of links, a real
// copy takes its place; that copy throws if it fails too.
void link(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_hard_link(from, to, error);
    if (error) fs::copy_file(from, to);
}

// A slash would split the name into folders. Going byte by byte does no harm to UTF-8, because the
// bytes of a multi-byte character are all above the ASCII range.
std::string safeName(std::string text) {
    for (char& c : text)
        if (c == '/' || c == ':' || c == '"') c = '_';
    return text;
}

// Songs stand in the order they were made, so a song's index is also the number in its file name.
// typedQueries draws from this list to search for names that are on the disk.
struct MadeLibrary {
    std::vector<SongName> songs;
};

MadeLibrary makeLibrary(const fs::path& root, int count) {
    // The seed depends on the count alone, so running the same build again with the same N makes
    // the same library and the timings can be compared.
    std::mt19937 random(20250103u + unsigned(count));
    fs::create_directories(root / "songs");
    // The two source files lie in root, beside the songs folder and not in it, so the scan, cat
    // and find do not meet them.
    const fs::path mp3 = root / "one.mp3";
    write(mp3, std::string("ID3\x03", 4) + std::string(48 * 1024, '\x55'));
    const fs::path cdg = root / "one.cdg";
    write(cdg, std::string(48 * 1024, '\0'));
    MadeLibrary made;
    int artistIndex = 0;
    // The header has no step: the inner loop advances done, once for each song written.
    for (int done = 0; done < count;) {
        const std::string artist = artistName(random, artistIndex++);
        const fs::path folder = root / "songs" / safeName(artist);
        fs::create_directories(folder);
        // An artist gets 1 to 20 songs, cut to what is still missing so that the total is exactly
        // count: with 9995 of 10000 done, a draw of 12 becomes 5.
        const int songs = std::min(count - done, 1 + int(random() % 20));
        for (int k = 0; k < songs; ++k, ++done) {
            SongName name = songName(random, artist);
            // The running number keeps file names unique when an artist draws a title twice or two
            // artists share a folder.
            const std::string stem = safeName(artist + " - " + name.title + " " + std::to_string(done));
            // Out of 100 songs about 90 are .sbt, 4 .lrc, 3 .cdg, 2 UltraStar and 1 .json.
            const int kind = int(random() % 100);
            if (kind < 90) {
                write(folder / (stem + ".sbt"), sbtFile(name));
                link(mp3, folder / (stem + ".mp3"));
            } else if (kind < 94) {
                write(folder / (stem + ".lrc"), lrcFile(name));
                link(mp3, folder / (stem + ".mp3"));
            } else if (kind < 97) {
                // The .cdg holds nothing but zero bytes, so artist and title can be found only in
                // the file name, such as "SC1042-01 - Artist - Title 42.cdg". Both files need the
                // same stem to form a pair.
                link(cdg, folder / ("SC" + std::to_string(1000 + done) + "-01 - " + stem + ".cdg"));
                link(mp3, folder / ("SC" + std::to_string(1000 + done) + "-01 - " + stem + ".mp3"));
            } else if (kind < 99) {
                // The lyrics file has the same name for every UltraStar song, so each needs a
                // folder of its own.
                const fs::path sub = folder / stem;
                fs::create_directories(sub);
                write(sub / "song.txt", ultrastarFile(name, stem + ".mp3"));
                link(mp3, sub / (stem + ".mp3"));
            } else {
                write(folder / (stem + ".json"), jsonFile(name, stem + ".mp3"));
                link(mp3, folder / (stem + ".mp3"));
            }
            // The name is moved away here, so this has to stay after the last use of it.
            made.songs.push_back(std::move(name));
        }
    }
    return made;
}

// The time includes starting the shell. A failing command is reported on stderr, but its time is
// still returned and used in the table.
double timedShell(const std::string& command) {
    const Clock::time_point start = Clock::now();
    if (std::system(command.c_str()) != 0) std::cerr << "failed: " << command << "\n";
    return secondsSince(start);
}

std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

// The first characters of a text (code points), for as-you-type prefixes.
std::string firstChars(const std::string& text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < count && at < text.size(); ++k) {
        // One step passes the first byte of a character, and the loop below passes its
        // continuation bytes (10xxxxxx), so the cut never falls inside a character: one character
        // of "été" is two bytes. A count beyond the end gives the whole text.
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return text.substr(0, at);
}

// Turns "résumé" into "resume". Letters outside the table, such as "ø", stay as they are. No
// replacement contains the text it replaces, so searching again from the same place comes to an
// end.
std::string unaccented(std::string text) {
    const std::pair<const char*, const char*> table[] = {{"é", "e"}, {"è", "e"}, {"ë", "e"}, {"á", "a"}, {"ó", "o"},
                                                         {"ö", "o"}, {"ü", "u"}, {"ñ", "n"}, {"ç", "c"}, {"ï", "i"},
                                                         {"É", "E"}, {"ά", "α"}, {"έ", "ε"}, {"ή", "η"}};
    for (const auto& [from, to] : table)
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, std::strlen(from), to);
    return text;
}

// The same seed and library give the same 400 queries. At least one song must have been made,
// since the index is taken modulo their number.
std::vector<std::string> typedQueries(const MadeLibrary& made, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> queries;
    while (queries.size() < 400) {
        const SongName& song = made.songs[random() % made.songs.size()];
        // Kana and Chinese characters start with a byte from 0xE3 up in UTF-8, while the Latin,
        // Greek and Cyrillic words of kWords start lower. Titles are never empty, so the first
        // byte exists.
        const bool cjk = static_cast<unsigned char>(song.title[0]) >= 0xE3;
        if (cjk) {
            // One, two and three characters from somewhere inside the run.
            const std::size_t length = 1 + random() % 3;
            // Skips no character or one. These titles have no spaces, so such a query can start in
            // mid-run: "月亮代表我的心" with one skipped and a length of 2 gives "亮代". Each title has at
            // least two characters, so something is left to search for.
            const std::string skipped = firstChars(song.title, random() % 2);
            queries.push_back(firstChars(song.title.substr(skipped.size()), length));
            continue;
        }
        const std::string source = random() % 3 == 0 ? song.artist : song.title;
        const std::size_t space = source.find(' ');
        switch (random() % 4) {
        case 0:  // the first letters of a word, as typed so far
            queries.push_back(firstChars(source, 1 + random() % 5));
            break;
        case 1:  // a whole word and the start of the next
            // For "Crazy night" the space is at 5, which gives 7 to 9 characters: "Crazy n" up to
            // "Crazy nig". A source of one word is taken whole.
            queries.push_back(space == std::string::npos ? source : firstChars(source, (space + 1) + 1 + random() % 3));
            break;
        case 2:  // without the accents
            queries.push_back(unaccented(firstChars(source, 2 + random() % 6)));
            break;
        default:  // a word of the title and one of the artist
            // Between "Gol Bj" and "Golde Björ" for "Golden river" by "Björk Dion": both halves
            // may be unfinished words.
            queries.push_back(firstChars(song.title, 3 + random() % 3) + " " +
                              firstChars(song.artist, 2 + random() % 3));
            break;
        }
    }
    return queries;
}

struct SearchTimes {
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
    std::size_t found = 0;
};

// After the untimed pass, three rounds over 400 queries give 1200 samples. The list must not be
// empty, because the percentiles index into the samples.
SearchTimes timeSearches(Library& library, const std::vector<std::string>& queries) {
    for (const std::string& query : queries) (void)library.search(query, 50);  // warm the caches once
    std::vector<double> times;
    std::vector<std::pair<double, std::string>> slowest;
    SearchTimes result;
    for (int round = 0; round < 3; ++round) {
        for (const std::string& query : queries) {
            const Clock::time_point start = Clock::now();
            auto hits = library.search(query, 50);
            times.push_back(secondsSince(start) * 1000);
            slowest.emplace_back(times.back(), query);
            // Only the first round counts hits, so that each query counts once; the clock has been
            // read before this.
            if (hits && round == 0) result.found += hits->size();
        }
    }
    std::sort(times.begin(), times.end());
    // Sorting through reverse iterators puts the longest time first. A query can show up three
    // times, once for each round.
    std::sort(slowest.rbegin(), slowest.rend());
    std::cerr << "slowest queries:";
    for (std::size_t k = 0; k < 8 && k < slowest.size(); ++k)
        std::cerr << " [" << slowest[k].second << "] " << slowest[k].first << " ms;";
    std::cerr << "\n";
    result.p50Ms = times[times.size() / 2];
    // Multiplying before dividing keeps the integer index exact: 1200 samples give 1188, with 11
    // slower ones above it.
    result.p99Ms = times[times.size() * 99 / 100];
    result.maxMs = times.back();
    return result;
}

// Reads the resident size from a line like "VmRSS:   12345 kB"; stol skips the blanks and stops at
// the unit. Returns 0 where there is no such file or line.
long rssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

int memoryMode(const std::string& database, const std::string& queriesFile) {
    std::vector<std::string> queries;
    std::ifstream in(queriesFile);
    for (std::string line; std::getline(in, line);) queries.push_back(line);
    // Taken after the queries are read, so that they do not count as memory of the library.
    const long before = rssKb();
    auto opened = Library::open(database);
    if (!opened) {
        std::cerr << opened.error() << "\n";
        return 1;
    }
    // The searches come before the second reading, so the figure is for a library in use and not
    // one just opened.
    for (const std::string& query : queries) (void)opened.value().search(query, 50);
    auto stats = opened.value().stats();
    // This number, in KB, is all the parent reads from stdout; errors go to stderr. The library is
    // still open at this point.
    std::cout << (rssKb() - before) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // "DIR N N" has four arguments too, so the first one has to decide.
    if (argc == 4 && std::string(argv[1]) == "--memory") return memoryMode(argv[2], argv[3]);
    if (argc < 3) {
        std::cerr << "usage: library_bench DIR N...   (a library of N songs is made in DIR, measured, removed)\n";
        return 2;
    }
    const fs::path base = fs::absolute(argv[1]);
    // The widths must match those of the row printed at the end of the loop.
    std::printf("%8s %8s %8s %6s %8s %8s %6s %8s %8s %8s %7s %6s\n", "songs", "add s", "cat s", "ratio", "rescan s",
                "find s", "ratio", "p50 ms", "p99 ms", "max ms", "db MB", "RSS MB");
    for (int k = 2; k < argc; ++k) {
        const int count = std::stoi(argv[k]);
        const fs::path root = base / ("library-" + std::to_string(count));
        // Leftovers of an earlier run would add songs, and an old database would turn the first
        // scan into a rescan.
        fs::remove_all(root);
        const MadeLibrary made = makeLibrary(root, count);
        const std::string songs = (root / "songs").string();
        const std::string database = (root / "library.sqlite3").string();

        // Each measure runs once to warm the page cache, then is timed.
        const std::string catFloor =
            "find " + shellQuoted(songs) + " -type f ! -iname '*.mp3' -print0 | xargs -0 cat > /dev/null";
        // Lists size, modification time and path of every file, the MP3s included. The doubled
        // backslash leaves the \n for find to interpret; -printf needs GNU find.
        const std::string findFloor = "find " + shellQuoted(songs) + " -type f -printf '%s %T@ %p\\n' > /dev/null";
        // This comes before the scan, so the scan also finds the lyrics files in the page cache
        // and the ratio compares like with like.
        timedShell(catFloor);
        const double catSeconds = timedShell(catFloor);

        auto opened = Library::open(database);
        if (!opened) {
            std::cerr << opened.error() << "\n";
            return 1;
        }
        Library& library = opened.value();
        (void)library.addFolder(songs);
        Clock::time_point start = Clock::now();
        auto added = library.scan();
        const double addSeconds = secondsSince(start);
        if (!added) std::cerr << added.error() << "\n";

        timedShell(findFloor);
        const double findSeconds = timedShell(findFloor);
        // Nothing in the songs folder has changed since the first scan; the database lies outside
        // it.
        start = Clock::now();
        auto rescanned = library.scan();
        const double rescanSeconds = secondsSince(start);
        if (!rescanned) std::cerr << rescanned.error() << "\n";

        // A second Library on the same file does the searching, so what the scanning object holds
        // in memory cannot speed it up.
        auto searcher = Library::open(database);
        const std::vector<std::string> queries = typedQueries(made, 7u);
        const SearchTimes times = timeSearches(searcher.value(), queries);
        auto stats = library.stats();

        const fs::path queriesFile = root / "queries.txt";
        {
            // The braces close the stream, and so flush it, before the child process opens the
            // file. One query per line works because no name contains a line break.
            std::ofstream out(queriesFile);
            for (const std::string& query : queries) out << query << "\n";
        }
        // Stays "?" in the table when the child prints nothing.
        std::string memory = "?";
        // Runs this program again through argv[0]; in this process the scans and searches would
        // already have raised the memory.
        if (FILE* pipe = ::popen(
                (shellQuoted(argv[0]) + " --memory " + shellQuoted(database) + " " + shellQuoted(queriesFile.string()))
                    .c_str(),
                "r")) {
            char line[64] = {0};
            // KB to whole MB, rounded down: 35000 becomes 34. The database column differs, as it
            // counts millions of bytes.
            if (std::fgets(line, sizeof line, pipe)) memory = std::to_string(std::stol(line) / 1024);
            ::pclose(pipe);
        }
        std::printf("%8d %8.2f %8.2f %6.2f %8.2f %8.2f %6.2f %8.3f %8.3f %8.3f %7.1f %6s\n", count, addSeconds,
                    catSeconds, addSeconds / catSeconds, rescanSeconds, findSeconds, rescanSeconds / findSeconds,
                    times.p50Ms, times.p99Ms, times.maxMs, stats ? double(stats->databaseBytes) / 1e6 : 0.0,
                    memory.c_str());
        // Shows each row as soon as its size is done, even when stdout goes to a file or pipe.
        std::fflush(stdout);
        if (stats && stats->songs != count)
            std::cerr << "the library holds " << stats->songs << " of " << count << " songs\n";
        // SYLLABEAT_BENCH_KEEP=1 leaves the last library for a look with sqlite3.
        if (!std::getenv("SYLLABEAT_BENCH_KEEP")) fs::remove_all(root);
    }
    return 0;
}
