/*
 * Encodes the test song with ffmpeg on the first call and returns the same path on later ones. The
 * folder and the path are function statics, so the MP3 lasts until the program ends and its folder
 * is then removed.
 */
#include "five_minute_song.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace syllabeat::bench {

const QString& fiveMinuteMp3() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("five_minutes.mp3"));
        const int status = QProcess::execute(
            QStringLiteral("ffmpeg"),
            {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
             QStringLiteral("-i"),
             QStringLiteral("aevalsrc=0.3*sin(2*PI*220*t)*(0.5+0.5*sin(2*PI*0.5*t))+0.2*sin(2*PI*330*t)"
                            "+0.3*sin(2*PI*880*t)*lt(mod(t\\,0.5)\\,0.08)|"
                            "0.3*sin(2*PI*277*t)+0.1*(random(0)-0.5):s=44100:d=300"),
             QStringLiteral("-b:a"), QStringLiteral("192k"), file});
        // QProcess::execute gives a negative status when ffmpeg cannot start or crashes, so this
        // covers a missing ffmpeg too.
        if (status != 0) {
            std::fprintf(stderr, "ffmpeg could not make the five-minute MP3\n");
            std::exit(1);
        }
        return file;
    }();
    return path;
}

}  // namespace syllabeat::bench
