// Writes the measurements' made-up song: make_bench_song DIR SECONDS SYLLABLES [latin|chinese]
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_song.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4 && !(argc == 5 && (std::strcmp(argv[4], "latin") == 0 || std::strcmp(argv[4], "chinese") == 0))) {
        std::fprintf(stderr, "usage: make_bench_song DIR SECONDS SYLLABLES [latin|chinese]\n");
        return 2;
    }
    using syllabeat::bench::BenchScript;
    const BenchScript script =
        argc == 5 && std::strcmp(argv[4], "chinese") == 0 ? BenchScript::Chinese : BenchScript::Latin;
    const auto song = syllabeat::bench::makeBenchSong(QString::fromLocal8Bit(argv[1]), std::atof(argv[2]),
                                                      std::atoi(argv[3]), script);
    std::printf("%s\n", song.lyricsFile.toLocal8Bit().constData());
    return 0;
}
