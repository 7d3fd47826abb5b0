// Measures the engine as it plays, on the null output:
//   media_measure clock    clock error: position() against the clicks the output consumed,
//                          at speeds 0.5 to 2.2 and with key changes (p50, p99, largest, in ms)
//   media_measure cpu      CPU, % of one core, playing a 3-minute MP3 at 1.0, at 0.5 and with
//                          key changes
//   media_measure memory   resident memory the engine adds playing a 10-minute MP3
//   media_measure all      everything
// The long MP3s are made at run time in a temporary folder (sox and lame, the assets group).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "click_track.h"
#include "media/engine.h"
#include "media/engine_format.h"
#include "media/heard_clock.h"
#include "media/null_output.h"
#include "position_log.h"

namespace {

using namespace syllabeat::media;
using namespace syllabeat::bench;

// Plays the click track once per setting while logging what position() reports, then looks for
// each click in the samples the output took. The error is the position reported at the moment a
// click was heard, less the click's known source time.
void measureClock(const QString& folder) {
    const QString path = folder + QStringLiteral("/clicks.wav");
    if (!writeClickWav(path, 45.0)) {
        std::printf("cannot write %s\n", qPrintable(path));
        return;
    }
    std::printf("clock error: position() against clicks found in what the null output consumed\n");
    struct Setting {
        double rate;
        int semitones;
    };
    for (const auto [rate, semitones] :
         {Setting{0.5, 0}, Setting{0.8, 0}, Setting{1.0, 0}, Setting{1.5, 0}, Setting{2.2, 0}, Setting{1.0, 2},
          Setting{1.5, -3}, Setting{1.0, -6}, Setting{1.0, 6}}) {
        // Twelve semitones double the frequency: +6 gives about 1.414 and -3 about 0.841.
        // findClick needs this ratio to build its template.
        const double pitch = std::pow(2.0, semitones / 12.0);
        // At rate 0.5 this plays 24 s for 12 s of source; at 2.2 it plays 12 s and covers 26.4 s,
        // still well inside the 45 s track.
        const double wallSeconds = std::max(12.0, 12.0 / rate);  // at least 12 s of source
        NullOutputCapture capture(static_cast<int64_t>((wallSeconds + 2) * kSampleRate));
        PositionLog log;
        log.reserve(200000);
        {
            // The output writes into capture through a plain pointer, so capture is declared
            // outside this block and outlives the engine. Leaving the block destroys the engine
            // before the samples are resized and read.
            AudioEngine engine(OutputKind::Null, {}, nullptr,
                               [&capture] { return std::make_unique<NullOutput>(&capture); });
            if (!engine.setFile(path).ok()) return;
            engine.setRate(rate);
            engine.setKey(semitones);
            QTimer poll;
            poll.setTimerType(Qt::PreciseTimer);
            poll.setInterval(1);
            // Pairs the clock time with the position about once a millisecond. The longest run, 24
            // s, makes some 24,000 entries, far below the space reserved, so the log does not
            // reallocate while playing.
            QObject::connect(&poll, &QTimer::timeout, [&] { log.push_back({steadyNowNs(), engine.position()}); });
            (void)engine.play();
            poll.start();
            runFor(static_cast<int>(wallSeconds * 1000));
            poll.stop();
            engine.stop();
        }
        capture.samples.resize(static_cast<size_t>(capture.frames.load()) * kChannels);  // only what was played
        const int64_t startNs = capture.bufferStartNs[0];
        std::vector<double> errors;
        std::vector<double> signedErrors;
        int lost = 0;
        // Stops 0.1 s short of the last position logged, so that a click cut off by the stop is
        // not counted as lost.
        for (double source = kFirstClick; source < log.back().position - 0.1; source += kClickInterval) {
            const int64_t expectedNs = timeOfPosition(log, source);
            if (expectedNs < 0) continue;
            // A first guess only: it counts frames from the first buffer as if the output had run
            // without gaps. The search window takes up the difference.
            const int64_t expectedFrame = (expectedNs - startNs) * kSampleRate / 1'000'000'000LL;
            const int64_t bestFrame =
                findClick(capture.samples, kChannels, expectedFrame, kSampleRate / 12, pitch);  // +-83 ms
            if (bestFrame < 0) {  // dropped by the stretcher
                ++lost;
                continue;
            }
            // Dates the click from the start time of the buffer it lies in plus its offset there,
            // so a delay between earlier buffers does not shift the result.
            const int64_t buffer = bestFrame / NullOutput::kBufferFrames;
            const int64_t heardNs = capture.bufferStartNs[static_cast<size_t>(buffer)] +
                                    (bestFrame % NullOutput::kBufferFrames) * 1'000'000'000LL / kSampleRate;
            const double reported = positionAt(log, heardNs);
            if (std::isnan(reported)) continue;
            // Positive when position() was ahead of the sound: a click at 1.000 s heard while
            // 1.004 s was reported counts as +4 ms. The signed values show a steady lead or lag
            // that the absolute ones would hide.
            signedErrors.push_back((reported - source) * 1000.0);
            errors.push_back(std::fabs(reported - source) * 1000.0);
        }
        double mean = 0.0;
        for (double e : signedErrors) mean += e;
        // Dividing by at least 1 keeps the mean at 0 when no click was matched.
        mean /= std::max<size_t>(1, signedErrors.size());
        std::printf(
            "  rate %.1f key %+d: clicks %zu (lost %d)  |error| p50 %.2f ms  p99 %.2f ms  max %.2f ms  mean %+.2f ms\n",
            rate, semitones, errors.size(), lost, percentile(errors, 0.5), percentile(errors, 0.99),
            percentile(errors, 1.0), mean);
    }
}

bool makeMp3(const QString& folder, const QString& name, int seconds) {
    const QString wav = folder + QStringLiteral("/") + name + QStringLiteral(".wav");
    const QString mp3 = folder + QStringLiteral("/") + name + QStringLiteral(".mp3");
    // Each arg() call fills every occurrence of the lowest marker left, so the WAV's path lands in
    // all three commands. They are joined by &&, so the status is 0 only when each succeeded, and
    // the large WAV is gone before the measuring starts.
    const QString command =
        QStringLiteral(
            "sox -n -r 44100 -c 2 -b 16 '%1' synth %2 pinknoise sine 220-880 gain -12 2>/dev/null && "
            "lame --quiet -b 192 '%1' '%3' && rm -f '%1'")
            .arg(wav)
            .arg(seconds)
            .arg(mp3);
    return std::system(command.toUtf8().constData()) == 0 && QFile::exists(mp3);
}

// CPU time of all the process's threads together, so work the engine does off the main thread is
// counted and the figure can exceed 100 % of one core. Only the difference between two readings is
// used.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

void measureCpu(const QString& folder) {
    if (!makeMp3(folder, QStringLiteral("three_minutes"), 180)) {
        std::printf("cpu: cannot make the MP3 (sox and lame: scripts/deps.sh assets)\n");
        return;
    }
    const QString path = folder + QStringLiteral("/three_minutes.mp3");
    std::printf("CPU while playing a 3-minute MP3 (null output), %% of one core\n");
    struct Setting {
        double rate;
        int semitones;
    };
    for (const auto [rate, semitones] : {Setting{1.0, 0}, Setting{0.5, 0}, Setting{1.0, 2}, Setting{1.5, -3}}) {
        AudioEngine engine(OutputKind::Null, {});
        if (!engine.setFile(path).ok()) return;
        engine.setRate(rate);
        engine.setKey(semitones);
        (void)engine.play();
        runFor(1000);  // past the first second's decoding
        const double cpu0 = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        // Together with the first second this plays at most 31.5 s of source, at rate 1.5, so the
        // 180 s song does not end during the measurement.
        runFor(20000);
        const double cpu = processCpuSeconds() - cpu0;
        std::printf("  rate %.1f key %+d: %.2f %%  (%.3f s CPU in %.1f s)\n", rate, semitones,
                    100.0 * cpu / (wall.nsecsElapsed() / 1e9), cpu, wall.nsecsElapsed() / 1e9);
    }
}

// Picks one value from the kernel's status text: "VmRSS:   51200 kB" without its field name,
// trimmed and cut at the first space, gives 51200. Returns -1 when the file cannot be opened or
// has no such field.
long residentKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

void measureMemory(const QString& folder) {
    std::printf("resident memory the engine adds while playing (null output)\n");
    // VmHWM is the highest value in the process's whole life and does not fall between rounds, so
    // the peak printed for the 3-minute song may still be that of the 10-minute one. The added
    // memory is measured afresh for each.
    for (const int minutes : {10, 3}) {
        const QString name = QStringLiteral("minutes_%1").arg(minutes);
        if (!makeMp3(folder, name, minutes * 60)) {
            std::printf("memory: cannot make the MP3\n");
            return;
        }
        const QString path = folder + QStringLiteral("/") + name + QStringLiteral(".mp3");
        const long before = residentKb("VmRSS:");
        // Starts at the level before the engine exists, so the growth printed is never negative.
        long peak = before;
        {
            AudioEngine engine(OutputKind::Null, {});
            if (!engine.setFile(path).ok()) return;
            (void)engine.play();
            QTimer sample;
            // Samples every 50 ms while runFor lets events through, so a rise shorter than that
            // can be missed here and still show in VmHWM.
            QObject::connect(&sample, &QTimer::timeout, [&] { peak = std::max(peak, residentKb("VmRSS:")); });
            sample.start(50);
            runFor(3000);
            // Jumps to the middle, halves the speed and then jumps close to the end, so the peak
            // covers seeking and stretching as well as plain playing. The last 3 s at half speed
            // use 1.5 s of source, just short of the end.
            engine.seek(minutes * 60 / 2.0);
            runFor(2000);
            engine.setRate(0.5);
            runFor(2000);
            engine.seek(minutes * 60 - 2.0);
            runFor(3000);
        }
        std::printf("  %2d-minute MP3: +%.1f MB over the %.1f MB before the engine (process peak %.1f MB)\n", minutes,
                    (peak - before) / 1024.0, before / 1024.0, residentKb("VmHWM:") / 1024.0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when constructed. A
    // platform already set by the caller is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
    // Holds the generated audio for all the measurements and is deleted with its contents when
    // main returns.
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    if (what == QLatin1String("clock") || what == QLatin1String("all")) measureClock(folder.path());
    if (what == QLatin1String("cpu") || what == QLatin1String("all")) measureCpu(folder.path());
    if (what == QLatin1String("memory") || what == QLatin1String("all")) measureMemory(folder.path());
    return 0;
}
