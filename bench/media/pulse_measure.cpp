// Measures the engine through a real PulseAudio server of its own (a null sink), against
// what the sink's monitor recorded:
//   media_pulse_measure clock           heard-position error at 1.0, 0.5 and 2.0 speed
//                                       (p50, p95, largest, in ms of source time)
//   media_pulse_measure soak [MINUTES]  a long song (60 minutes unless told): the error and
//                                       the resident memory, once a minute
// The error of one click: where position() said the song was when the click was heard,
// less where the click is in the song.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "click_track.h"
#include "media/engine.h"
#include "media/engine_format.h"
#include "media/heard_clock.h"
#include "monitor_recorder.h"
#include "position_log.h"
#include "pulse_server.h"

namespace {

using namespace syllabeat::media;
using namespace syllabeat::bench;
using syllabeat::testing::MonitorRecorder;
using syllabeat::testing::PulseServer;

// The recorded frame played at a steady time.
int64_t frameAt(const MonitorRecorder::Recording& recording, int64_t ns) {
    if (recording.anchors.empty()) return -1;
    auto after = std::lower_bound(recording.anchors.begin(), recording.anchors.end(), ns,
                                  [](const auto& anchor, int64_t t) { return anchor.second < t; });
    if (after == recording.anchors.end()) after = std::prev(recording.anchors.end());
    return after->first - (after->second - ns) * MonitorRecorder::kRate / 1'000'000'000LL;
}

struct Errors {
    std::vector<double> absolute;
    double meanSigned = 0.0;
    int lost = 0;
};

// Compares every click between two source times with the recording.
Errors compare(const PositionLog& log, const MonitorRecorder::Recording& recording, double from, double to) {
    Errors result;
    double sum = 0.0;
    const double first = kFirstClick + std::ceil((from - kFirstClick) / kClickInterval) * kClickInterval;
    for (double source = first; source < to; source += kClickInterval) {
        const int64_t expectedNs = timeOfPosition(log, source);
        if (expectedNs < 0) continue;
        const int64_t expected = frameAt(recording, expectedNs);
        const int64_t found = findClick(recording.samples, 1, expected, MonitorRecorder::kRate / 10);
        if (found < 0) {
            ++result.lost;
            continue;
        }
        const double reported = positionAt(log, recording.timeOfFrame(found));
        if (std::isnan(reported)) continue;
        const double error = (reported - source) * 1000.0;
        sum += error;
        result.absolute.push_back(std::fabs(error));
    }
    result.meanSigned = result.absolute.empty() ? NAN : sum / static_cast<double>(result.absolute.size());
    return result;
}

void print(const char* label, const Errors& errors) {
    std::printf("  %s: clicks %zu (lost %d)  |error| p50 %.2f ms  p95 %.2f ms  max %.2f ms  mean %+.2f ms\n", label,
                errors.absolute.size(), errors.lost, percentile(errors.absolute, 0.5),
                percentile(errors.absolute, 0.95), percentile(errors.absolute, 1.0), errors.meanSigned);
    std::fflush(stdout);
}

// Records the monitor and, once the recording has settled, logs position() every
// millisecond for `wallMs`, starting the song first when asked. A new recording stream makes
// the server rearrange the sink's buffering, and the dating of its first second is off.
bool recordAndLog(AudioEngine& engine, PulseServer& server, bool startPlaying, int wallMs, PositionLog& log,
                  MonitorRecorder::Recording& recording) {
    MonitorRecorder recorder;
    QString why;
    if (!recorder.start(server.monitorSource(), &why)) {
        std::printf("cannot record the monitor: %s\n", qPrintable(why));
        return false;
    }
    runFor(1500);
    if (startPlaying) (void)engine.play();
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] { log.push_back({steadyNowNs(), engine.position()}); });
    poll.start();
    runFor(wallMs);
    poll.stop();
    runFor(300);  // the last clicks reach the monitor
    recording = recorder.stop();
    return true;
}

void measureClock(PulseServer& server, const QString& folder) {
    const QString path = folder + QStringLiteral("/clicks.wav");
    if (!writeClickWav(path, 45.0)) return;
    std::printf("heard-position error through PulseAudio (libpulse, null sink), source ms\n");
    for (const double rate : {1.0, 0.5, 2.0, 0.8, 1.5}) {
        AudioEngine engine(OutputKind::Pulse, {});
        const Outcome opened = engine.setFile(path);
        if (!opened.ok()) {
            std::printf("cannot play through the server: %s\n", qPrintable(opened.error));
            return;
        }
        engine.setRate(rate);
        // A null sink takes up to two seconds to serve a new stream (its timer still runs at
        // the idle sink's long latency); a real card's sink does not. Measure once it serves.
        runFor(2500);
        PositionLog log;
        log.reserve(60000);
        MonitorRecorder::Recording recording;
        if (!recordAndLog(engine, server, true, static_cast<int>(std::max(12.0, 12.0 / rate) * 1000), log, recording))
            return;
        engine.stop();
        char label[32];
        std::snprintf(label, sizeof label, "rate %.1f", rate);
        print(label, compare(log, recording, kFirstClick, log.back().position - 0.2));
    }
}

long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void soak(PulseServer& server, const QString& folder, int minutes) {
    const QString wav = folder + QStringLiteral("/long.wav");
    const QString mp3 = folder + QStringLiteral("/long.mp3");
    if (!writeClickWav(wav, minutes * 60.0 + 5.0) ||
        std::system(qPrintable(QStringLiteral("lame --quiet -b 128 '%1' '%2'").arg(wav, mp3))) != 0) {
        std::printf("cannot make the long MP3 (lame: scripts/deps.sh assets)\n");
        return;
    }
    QFile::remove(wav);
    AudioEngine engine(OutputKind::Pulse, {});
    if (!engine.setFile(mp3).ok()) return;
    std::printf("soak: a %d-minute MP3 of clicks through PulseAudio\n", minutes);
    runFor(500);
    (void)engine.play();
    // The line is drawn through the first reading (a new stream's start can be late: it
    // says nothing of drift); after that the position should keep to the steady clock.
    int64_t startNs = 0;
    double startPosition = 0.0;
    for (int minute = 0; minute < minutes; ++minute) {
        PositionLog log;
        log.reserve(10000);
        MonitorRecorder::Recording recording;
        if (!recordAndLog(engine, server, false, 5000, log, recording)) return;
        const Errors errors = compare(log, recording, log.front().position + 0.1, log.back().position - 0.2);
        const int64_t now = steadyNowNs();
        const double position = engine.position();
        if (minute == 0) {
            startNs = now;
            startPosition = position;
        }
        const double drift = position - (startPosition + static_cast<double>(now - startNs) / 1e9);
        // A sink that plays fast or slow against the steady clock takes the heard position
        // with it, as it should; the error against the recorded clicks says it follows.
        std::printf("minute %2d: position %.1f s, drift from the steady clock %+.2f ms, rss %.1f MB", minute, position,
                    drift * 1000.0, residentKb() / 1024.0);
        print("", errors);
        runFor(53500);
        if (engine.playState() != kPlaying) {
            std::printf("playback stopped at %.1f s\n", engine.position());
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    QApplication app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("clock");
    QTemporaryDir folder;
    PulseServer server;
    if (!folder.isValid() || !server.start()) {
        std::printf("cannot start a PulseAudio server: %s\n", qPrintable(server.why()));
        return 1;
    }
    if (what == QLatin1String("clock")) measureClock(server, folder.path());
    if (what == QLatin1String("soak")) soak(server, folder.path(), argc > 2 ? std::atoi(argv[2]) : 60);
    return 0;
}
