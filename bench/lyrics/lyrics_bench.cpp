// Speed of the lyrics core on a full song: reading and writing a 10,000-record file,
// DeleteSlot(1) on a full table, JoinTexts(10000). Each should grow linearly with records.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "lyrics/lyrics_file.h"
#include "lyrics/write_options.h"

namespace {

using namespace syllabeat::lyrics;

const LyricsHeader kHeader{"MP3", "Song", "2024", "Band", "Me"};

// A plausible song: short syllables, a line end every eighth, rising times.
void fillSong(Sylls& table, int n) {
    // Slots count from 1, as records do, so slot 0 is left alone. The line end is tested first, so
    // k = 24, divisible by both 8 and 3, gets "ing\r\n" and not "syl ". Times step by 250, so slot
    // 4 holds 1000.
    for (int k = 1; k <= n; ++k) {
        std::string text = k % 8 == 0 ? "ing\r\n" : (k % 3 == 0 ? "syl " : "la");
        table.SetText(k, SlotValue::fromText(std::move(text)));
        table.SetTime(k, SlotValue::fromNumber(250.0 * k));
    }
}

class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp writes the unique name over the X's in place, so the pattern has to be a
        // writable string. m_path is set only once the folder exists.
        std::string pattern = (std::filesystem::temp_directory_path() / "syllabeat-bench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing, which would end
        // the program from a destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Times opening, reading and parsing together. The song is written once before the loop; the
// writer is given the audio name song.mp3 and puts the lyrics beside it as song.sbt, which is the
// name read back.
void BM_ReadLyricsFile(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const ScratchFolder folder;
    Sylls song;
    fillSong(song, n);
    if (!WriteLyricsFile(WriteOptions{false}, folder.file("song.mp3"), false, kHeader, song, n).ok()) {
        state.SkipWithError("cannot write the song");
        return;
    }
    // Kept outside the loop, so building a table is not timed and each pass after the first reads
    // into one that was already filled.
    Sylls table;
    for (auto _ : state) {
        Result<ReadOutcome> read = ReadLyricsFile(folder.file("song.sbt"), ReadMode::Player, table);
        benchmark::DoNotOptimize(read);
    }
    state.SetComplexityN(n);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.file("song.sbt")));
}
BENCHMARK(BM_ReadLyricsFile)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Parses the same song from a string in memory, so the gap between this and BM_ReadLyricsFile is
// roughly what the file access costs.
void BM_ParseLyrics(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Sylls song;
    fillSong(song, n);
    const std::string bytes = serializeLyrics(kHeader, song, n);
    Sylls table;
    for (auto _ : state) {
        ReadOutcome outcome = parseLyrics(bytes, table);
        benchmark::DoNotOptimize(outcome);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ParseLyrics)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Shared body of the two write benchmarks; sync is the only difference between them. The first
// pass creates the lyrics file and each later one replaces it, so mostly the replacing save is
// measured.
void writeSong(benchmark::State& state, bool sync) {
    const int n = static_cast<int>(state.range(0));
    const ScratchFolder folder;
    Sylls song;
    fillSong(song, n);
    for (auto _ : state) {
        WriteReport report = WriteLyricsFile(WriteOptions{sync}, folder.file("song.mp3"), false, kHeader, song, n);
        if (!report.ok()) {
            // A failed save ends the run with its first failure as the message, so no time is
            // reported for saves that did not happen.
            state.SkipWithError(report.failures.front().message.c_str());
            break;
        }
        benchmark::DoNotOptimize(report);
    }
    state.SetComplexityN(n);
}

void BM_WriteLyricsFile(benchmark::State& state) { writeSong(state, true); }
// Runs at the full size only, so no growth is fitted here; the variant without fsync covers 100,
// 1,000 and 10,000 records.
BENCHMARK(BM_WriteLyricsFile)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WriteLyricsFileWithoutFsync(benchmark::State& state) { writeSong(state, false); }
BENCHMARK(BM_WriteLyricsFileWithoutFsync)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_DeleteSlot1FullTable(benchmark::State& state) {
    Sylls table;
    // Fills slot 0 and the last slot too, so no shift meets an empty slot. As the last slot keeps
    // its copy, repeated deletes gradually spread its entry down the table.
    for (int s = 0; s <= kLastSlot; ++s) {
        table.SetText(s, SlotValue::fromText("syl" + std::to_string(s)));
        table.SetTime(s, SlotValue::fromNumber(s));
    }
    for (auto _ : state) {
        // Every call shifts 9999 slots; the table stays full (slot 10000 keeps its copy).
        benchmark::DoNotOptimize(table.DeleteSlot(1));
    }
}
BENCHMARK(BM_DeleteSlot1FullTable)->Unit(benchmark::kMicrosecond);

void BM_JoinTexts(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Sylls table;
    // The table is full whatever n is, so the growth measured comes from the number of texts
    // joined and not from the table's size.
    fillSong(table, kMaxRecords);
    for (auto _ : state) {
        std::string text = table.JoinTexts(n);
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_JoinTexts)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
