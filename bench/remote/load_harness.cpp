// The guests' server under load beside the player's highlight: the real player window on the
// real engine (null output) plays a made-up song while the server, on its own thread, answers
// 50 phones searching a large library (guest_load.py, 127.0.0.1 only). Prints the highlight's
// lateness without and with the load, the searches' latency, and what 2,000 malformed requests
// left behind. Run it under Xvfb (run.sh does).
//
//   remote_load_harness DATABASE QUERIES LOAD_SCRIPT [SECONDS]
#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench_song.h"
#include "harness_window.h"
#include "library/library.h"
#include "library/queue.h"
#include "order_statistics.h"
#include "player/display_time.h"
#include "player/player_window.h"
#include "remote/guest_server.h"
#include "ui/fonts.h"
#include "ui/lyrics_box.h"
#include "ui/player_slider.h"

namespace {

using namespace syllabeat;

using bench::percentile;

// How late each syllable was selected after the loop's position reached its time, in wall
// milliseconds, as player_highlight_harness measures it.
std::vector<double> latenessWhile(player::PlayerWindow& window, const bench::BenchSong& song,
                                  const std::function<void()>& run) {
    std::vector<double> latenessMs;
    const QMetaObject::Connection watch =
        QObject::connect(window.lblLyrics, &ui::LyricsBox::selectionSet, &window, [&](long, long length) {
            if (length <= 0) return;
            const int syllable = static_cast<int>(window.Current) - 1;
            if (syllable < 1 || syllable > static_cast<int>(song.timesMs.size())) return;
            const double rate = window.mediaPlayer().rate();
            const double scale = 1000.0 / window.TheOffset;
            const double loopPosition = window.mediaPlayer().position() * scale;
            const double due =
                std::ceil(song.timesMs[syllable - 1] - window.Correct - player::kFixedLeadMs) / window.TheOffset;
            latenessMs.push_back((loopPosition - due) * 1000.0 / (rate * scale));
        });
    run();
    QObject::disconnect(watch);
    return latenessMs;
}

void report(const char* phase, const std::vector<double>& latenessMs) {
    std::printf("highlight %s: %zu syllables, lateness p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", phase,
                latenessMs.size(), percentile(latenessMs, 0.5), percentile(latenessMs, 0.99),
                percentile(latenessMs, 1.0));
    std::fflush(stdout);
}

// Runs the load script to its end while the event loop goes on; gives what it printed.
QString runLoad(const QStringList& arguments) {
    QProcess load;
    load.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    load.start(QStringLiteral("python3"), arguments);
    load.waitForStarted();
    while (load.state() != QProcess::NotRunning) bench::runEventsFor(50);
    return QString::fromUtf8(load.readAllStandardOutput()).trimmed();
}

std::string queueText(library::Queue& queue) {
    std::string text;
    const auto entries = queue.list();
    if (!entries) return entries.error();
    for (const auto& entry : entries.value()) text += entry.singer + ":" + entry.title + ";";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::installFontSubstitutes();
    if (argc < 4) {
        std::fprintf(stderr, "usage: remote_load_harness DATABASE QUERIES LOAD_SCRIPT [SECONDS]\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const QString queries = QString::fromLocal8Bit(argv[2]);
    const QString script = QString::fromLocal8Bit(argv[3]);
    const int seconds = argc > 4 ? std::max(5, atoi(argv[4])) : 10;

    QTemporaryDir dir;
    const bench::BenchSong song = bench::makeBenchSong(dir.path(), 180.0, 1000);
    bench::HarnessWindow harness(song.lyricsFile);
    player::PlayerWindow& window = harness.window();
    if (!harness.shown()) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    remote::GuestServer server(database);
    const QString failure = server.start(0, QHostAddress::LocalHost);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    const QString port = QString::number(server.port());
    const QString code = QString::fromLatin1(server.code());

    auto opened = library::Library::open(database.toStdString());
    auto queue = library::Queue::open(opened.value().database());
    const auto hits = opened.value().search("love", 3);
    for (const auto& hit : hits.value()) {
        library::QueueRequest request;
        request.songId = hit.id;
        request.singer = "Singer " + std::to_string(hit.id);
        (void)queue.value().add(request);
    }
    const std::string queueBefore = queueText(queue.value());

    window.cmdStart->click();
    bench::runEventsFor(1000);  // settle: the first syllables and the device start
    report("without load", latenessWhile(window, song, [&] { bench::runEventsFor(seconds * 1000); }));
    QString said;
    report("with 50 phones searching", latenessWhile(window, song, [&] {
               said = runLoad({script, "search", port, code, queries, QString::number(seconds), "50", "5"});
           }));
    std::printf("%s\n", qPrintable(said));
    report("during 2,000 malformed requests", latenessWhile(window, song, [&] {
               said = runLoad({script, "malformed", port, code, "2000"});
           }));
    std::printf("%s\n", qPrintable(said));
    const bool intact = queueText(queue.value()) == queueBefore;
    std::printf("queue after the malformed requests: %s (%zu entries)\n", intact ? "intact" : "CHANGED",
                queue.value().list()->size());
    window.cmdStop->click();
    return intact ? 0 : 1;
}
