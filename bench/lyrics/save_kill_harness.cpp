// Kills a process in the middle of saving a lyrics file, again and again, and counts what the
// kills left: torn lyrics files (neither the whole old nor the whole new version) and temporary
// files in the song's folder. Not a ctest (2,000 kills take a while); the lyrics tests run
// a short version of it.
//
//   save_kill_harness [KILLS] [RECORDS]    defaults: 2000 kills, 10000 records
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lyrics/lyrics_file.h"

namespace {

using namespace syllabeat::lyrics;

struct Version {
    LyricsHeader header;
    Sylls table;
    std::string bytes;  // what a whole save of it writes
};

std::vector<Version> makeVersions(int records) {
    std::vector<Version> versions(4);
    for (std::size_t v = 0; v < versions.size(); ++v) {
        Version& version = versions[v];
        version.header = {"MP3", "Version " + std::to_string(v), "2024", "Band", "Me"};
        for (int k = 1; k <= records; ++k) {
            version.table.SetText(k, SlotValue::fromText(k % 8 == 0 ? "ing\r\n" : "la" + std::to_string(v)));
            version.table.SetTime(k, SlotValue::fromNumber(250.0 * k + static_cast<double>(v)));
        }
        version.bytes = serializeLyrics(version.header, version.table, records);
    }
    return versions;
}

bool save(const std::string& audio, const Version& version, int records) {
    return WriteLyricsFile(audio, false, version.header, version.table, records).ok();
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every name in the folder but `name`.
std::set<std::string> othersIn(const std::filesystem::path& folder, const std::string& name) {
    std::set<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != name) {
            others.insert(entry.path().filename().string());
        }
    }
    return others;
}

}  // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int records = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, kMaxRecords) : kMaxRecords;

    std::string pattern = (std::filesystem::temp_directory_path() / "syllabeat-kill.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::filesystem::path folder = pattern;
    const std::string audio = (folder / "song.mp3").string();
    const std::string target = (folder / "song.sbt").string();
    const std::vector<Version> versions = makeVersions(records);

    // One save's duration spreads the kills over a save and a half, start to end.
    const auto start = std::chrono::steady_clock::now();
    constexpr int kTimedSaves = 5;
    for (int i = 0; i < kTimedSaves; ++i) {
        if (!save(audio, versions[0], records)) {
            std::fprintf(stderr, "save_kill_harness: cannot save into %s\n", folder.c_str());
            return 2;
        }
    }
    const auto saveUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() /
        kTimedSaves;

    std::mt19937 random(20240611);
    std::uniform_int_distribution<long> delayUs(0, saveUs * 3 / 2);
    int torn = 0;
    int temporariesLeft = 0;  // names that were not in the folder before the kill
    std::size_t mostAtOnce = 0;
    std::set<std::string> before;
    for (int i = 0; i < kills; ++i) {
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("fork");
            return 2;
        }
        if (child == 0) {
            for (std::size_t v = 1;; v = v % (versions.size() - 1) + 1) {
                save(audio, versions[v], records);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const std::string bytes = readAll(target);
        torn += std::none_of(versions.begin(), versions.end(), [&](const Version& v) { return v.bytes == bytes; });
        const std::set<std::string> after = othersIn(folder, "song.sbt");
        temporariesLeft += static_cast<int>(
            std::count_if(after.begin(), after.end(), [&](const std::string& name) { return !before.contains(name); }));
        mostAtOnce = std::max(mostAtOnce, after.size());
        before = after;
    }
    const std::size_t leftAtEnd = before.size();
    const bool nextSaveOk = save(audio, versions[0], records);
    const std::size_t leftAfterNextSave = othersIn(folder, "song.sbt").size();

    std::printf("file size:                          %zu bytes\n", versions[0].bytes.size());
    std::printf("one save (fsync on):                %ld us\n", static_cast<long>(saveUs));
    std::printf("killed saves:                       %d\n", kills);
    std::printf("torn lyrics files:                  %d\n", torn);
    std::printf("temporary files the kills left:     %d\n", temporariesLeft);
    std::printf("most temporary files at once:       %zu\n", mostAtOnce);
    std::printf("temporary files after the last kill: %zu\n", leftAtEnd);
    std::printf("temporary files after one more save: %zu%s\n", leftAfterNextSave, nextSaveOk ? "" : " (it failed)");

    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return torn == 0 ? 0 : 1;
}
