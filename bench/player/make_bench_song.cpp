// Writes the measurements' made-up song: make_bench_song DIR SECONDS SYLLABLES
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "bench_song.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_bench_song DIR SECONDS SYLLABLES\n");
        return 2;
    }
    const auto song =
        syllabeat::bench::makeBenchSong(QString::fromLocal8Bit(argv[1]), std::atof(argv[2]), std::atoi(argv[3]));
    std::printf("%s\n", song.lyricsFile.toLocal8Bit().constData());
    return 0;
}
