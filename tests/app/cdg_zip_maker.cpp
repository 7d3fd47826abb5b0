// Makes the smoke test's zipped MP3+CDG song: DIR/Song.cdg, red until CHANGE seconds and blue
// after, lasting LENGTH seconds, zipped with DIR/Song.mp3 (made beforehand) into DIR/Song.zip;
// the loose files are removed, so that the folder holds the zip alone.
//   cdg_zip_maker DIR CHANGE LENGTH

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "cdg_writer.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: cdg_zip_maker DIR CHANGE LENGTH\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QString cdg = dir.filePath(QStringLiteral("Song.cdg"));
    const QString mp3 = dir.filePath(QStringLiteral("Song.mp3"));
    const syllabeat::testing::TwoColourSong colours =
        syllabeat::testing::writeTwoColourCdg(cdg, std::atof(argv[2]), std::atof(argv[3]));
    if (!syllabeat::testing::writeZip(dir.filePath(QStringLiteral("Song.zip")),
                                      {{QStringLiteral("Song.cdg"), cdg}, {QStringLiteral("Song.mp3"), mp3}}))
        return 1;
    QFile::remove(cdg);
    QFile::remove(mp3);
    std::printf("#%06X #%06X\n", colours.first & 0xffffffu, colours.second & 0xffffffu);
    return 0;
}
