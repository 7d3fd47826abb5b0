// What the song library window costs with a large library: the memory it adds to the
// program, the time from a key in the search box to the rows shown, and the work it does
// while nothing changes.
//   night_library_cost DIR [SONGS]      e.g. night_library_cost /tmp/night-cost 250000
// DIR keeps the songs (small LRC files and stand-ins for their audio, which a scan never
// decodes) and the library between runs; the first run makes and scans them.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cpu_time.h"
#include "library/library.h"
#include "media/audio_engine.h"
#include "night/library_window.h"
#include "night/night.h"
#include "night/night_run.h"
#include "night/song_results_model.h"
#include "player/player_window.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"

namespace {

// The queries typed in main are built from words in this list, so each of them finds songs among
// the generated titles and artists.
const char* const kWords[] = {"love", "night", "heart", "dance", "summer", "rain",  "fire",  "dream",  "blue",
                              "girl", "baby",  "time",  "light", "road",   "river", "queen", "golden", "star",
                              "moon", "home",  "wild",  "sweet", "crazy",  "money", "angel", "tonight"};

// Linux reports the figure in kB, and the number is what stands between the label and the unit. An
// unreadable file or an absent line gives 0, so both readings then show no growth instead of a
// false one.
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

// The fixed seed makes the word sequence repeatable, so a library made anew in another directory
// gives figures that can be compared with earlier ones. The function returns false at the first
// folder or file it cannot create.
bool makeSongs(const QString& folder, int count) {
    std::mt19937 random(20270103u);
    const auto word = [&] { return std::string(kWords[random() % std::size(kWords)]); };
    for (int i = 0; i < count; ++i) {
        // A thousand songs share a folder, which keeps each directory small: song 12345 goes to
        // 0012/song12345. The folder is made only when i is a multiple of 1000, so the songs have
        // to be written in order.
        const QString sub = folder + QStringLiteral("/%1").arg(i / 1000, 4, 10, QLatin1Char('0'));
        if (i % 1000 == 0 && !QDir().mkpath(sub)) return false;
        // The running number ends the title, so no two songs have the same title even when the
        // random words repeat.
        const std::string title = word() + " " + word() + " " + std::to_string(i);
        const std::string artist = word() + " " + word();
        const QString base = sub + QStringLiteral("/song%1").arg(i);
        QFile lyrics(base + QStringLiteral(".lrc"));
        QFile audio(base + QStringLiteral(".mp3"));
        if (!lyrics.open(QIODevice::WriteOnly) || !audio.open(QIODevice::WriteOnly)) return false;
        lyrics.write(("[ar:" + artist + "]\n[ti:" + title + "]\n[00:01.00]la la\n").c_str());
        audio.write("ID3 stand-in");
    }
    return true;
}

// Takes a copy to sort, leaving the caller's values in the order they were measured. The index is
// share times the count, rounded down and capped at the last element: for 53 keys, 0.5 picks index
// 26 and 0.99 picks index 52, the slowest key. There must be at least one value, since size() - 1
// wraps round on an empty vector.
double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: night_library_cost DIR [SONGS]\n");
        return 2;
    }
    // The platform is chosen when QApplication is constructed, so this has to come before it. A
    // platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int count = argc > 2 ? std::atoi(argv[2]) : 250000;
    // The count is part of both names, so libraries of different sizes can stay side by side in
    // one directory.
    const QString songs = dir + QStringLiteral("/songs-%1").arg(count);
    const QString database = dir + QStringLiteral("/library-%1.sqlite3").arg(count);

    if (!QDir(songs).exists()) {
        std::printf("making %d songs in %s\n", count, qPrintable(songs));
        if (!makeSongs(songs, count)) return 1;
    }
    {
        // The braces end this library object's life before Night is given the same database path,
        // so the scan's own objects are gone by the time memory is measured.
        auto opened = syllabeat::library::Library::open(database.toStdString());
        if (!opened) return std::fprintf(stderr, "%s\n", opened.error().c_str()), 1;
        syllabeat::library::Library& library = opened.value();
        auto stats = library.stats();
        // A library that already holds enough songs skips the scan, which makes later runs start
        // quickly.
        if (!stats || stats->songs < count) {
            std::printf("scanning...\n");
            (void)library.addFolder(songs.toStdString());
            QElapsedTimer scan;
            scan.start();
            auto report = library.scan();
            if (!report) return std::fprintf(stderr, "%s\n", report.error().c_str()), 1;
            std::printf("scan: %.1f s\n", scan.elapsed() / 1000.0);
        }
    }

    QApplication app(argc, argv);
    syllabeat::media::EngineOptions options;
    options.output = syllabeat::media::OutputKind::Null;
    auto engine = syllabeat::media::createAudioEngine(options);
    syllabeat::player::PlayerWindow player(*engine, syllabeat::ui::defaultFileDialogs(),
                                           syllabeat::ui::defaultMessageBoxes());
    player.show();
    // Lets the player finish showing itself, so that its start-up memory falls into the reading
    // before and not into the difference.
    QTest::qWait(200);
    const long before = residentKb();

    syllabeat::night::Night night(player, syllabeat::ui::defaultMessageBoxes(), database);
    night.showLibraryWindow();
    syllabeat::night::LibraryWindow& window = *night.libraryWindow();
    // A host's searches: a letter at a time.
    std::vector<double> keyMs;
    for (const char* query : {"love night", "dance", "summer rain", "queen", "golden star", "crazy money"}) {
        // Clearing the box happens before the timer starts, so only typed letters are counted, 53
        // in all.
        window.txtSearch->clear();
        for (const char* c = query; *c != '\0'; ++c) {
            QElapsedTimer key;
            key.start();
            QTest::keyClick(window.txtSearch, *c);
            // repaint() draws at once, while update() would only queue the drawing and leave it
            // out of the measured time.
            window.repaint();  // the rows drawn, as the next frame draws them
            keyMs.push_back(key.nsecsElapsed() / 1e6);
        }
    }
    QTest::qWait(200);
    const long after = residentKb();

    // Idle: nothing typed, nothing queued, no scan.
    int activeTimers = 0;
    // findChildren goes through the whole tree below each object, so timers held by nested
    // children are counted too.
    for (QTimer* timer : window.findChildren<QTimer*>()) activeTimers += timer->isActive() ? 1 : 0;
    for (QTimer* timer : night.findChildren<QTimer*>()) activeTimers += timer->isActive() ? 1 : 0;
    const double cpuBefore = syllabeat::bench::processCpuSeconds();
    {
        // The event loop alone, waking only for this one timer (QTest::qWait would poll).
        QEventLoop idle;
        QTimer::singleShot(3000, &idle, &QEventLoop::quit);
        idle.exec();
    }
    // Taking the difference around the idle loop keeps start-up, typing and painting out of the
    // figure.
    const double idleCpu = syllabeat::bench::processCpuSeconds() - cpuBefore;

    // This last search runs after the memory and idle readings, so it changes neither. Its row
    // count shows that the searches had real results to display.
    window.txtSearch->clear();
    QTest::keyClicks(window.txtSearch, QStringLiteral("love"));
    std::printf("library of %d songs; \"love\" shows %d rows\n", count, window.results().rowCount());
    // Night was built after the first reading, so its own memory is included. The readings are in
    // kB: a growth of 102400 prints as 100.0 MB.
    std::printf("memory added by the library window and 6 searches: %.1f MB (goal: at most 100 MB)\n",
                (after - before) / 1024.0);
    std::printf("a key in the search box to the rows drawn: p50 %.2f ms, p99 %.2f ms over %zu keys\n",
                percentile(keyMs, 0.5), percentile(keyMs, 0.99), keyMs.size());
    std::printf("idle: %d timers of the library window running, %.1f ms of CPU in 3 s (goal: none)\n", activeTimers,
                idleCpu * 1000.0);
    return 0;
}
