// Editor benchmarks.
//
//   BM_LoadTenThousandRecords   opening the editor on a 10,000-record lyrics file, list built
//   BM_DeleteFirstOfTenThousand Delete on the first of 10,000 entries (table shift and list)
//   BM_PressToPosition          200 Enter presses while the real engine plays: the delay from
//                               the input event to the position read (delay_*), and how far
//                               the position a press is timed to lies from the one heard at
//                               the press (error_*)
//   BM_PressToPositionBusyLoop  the same with the event loop busy for 5 ms before each press
//                               is delivered: the event's timestamp dates the reading back
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "media/audio_engine.h"
#include "qt_benchmarks.h"
#include "scripted_dialogs.h"

namespace {

using namespace syllabeat;
using Clock = std::chrono::steady_clock;

std::unique_ptr<media::MediaPlayer> nullEngine() {
    media::EngineOptions options;
    options.output = media::OutputKind::Null;
    return media::createAudioEngine(options);
}

std::string tenThousandRecords() {
    const char sep = '\x11';
    std::string bytes = std::string("MP3Song") + sep + "2024" + sep + "Artist" + sep + "Me" + sep;
    for (int k = 1; k <= 10000; ++k) {
        bytes +=
            "syl" + std::to_string(k) + (k % 8 == 0 ? "\r\n" : " ") + sep + " " + std::to_string(k * 250) + " " + sep;
    }
    return bytes;
}

void BM_LoadTenThousandRecords(benchmark::State& state) {
    QTemporaryDir dir;
    const QString lyrics = dir.filePath(QStringLiteral("long.sbt"));
    QFile file(lyrics);
    file.open(QIODevice::WriteOnly);
    const std::string bytes = tenThousandRecords();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();

    const std::unique_ptr<media::MediaPlayer> player = nullEngine();
    testing::ScriptedMessageBoxes boxes;
    testing::ScriptedFileDialogs dialogs;
    editor::EditorState editorState;
    for (auto _ : state) {
        editor::EditorWindow window(nullptr, dir.filePath(QStringLiteral("long.mp3")), *player, editorState, boxes,
                                    dialogs);
        if (window.lstSylls->count() != 10000) state.SkipWithError("the list was not built");
        benchmark::DoNotOptimize(window.lstSylls->count());
    }
}
BENCHMARK(BM_LoadTenThousandRecords)->Unit(benchmark::kMillisecond);

void BM_DeleteFirstOfTenThousand(benchmark::State& state) {
    const std::unique_ptr<media::MediaPlayer> player = nullEngine();
    testing::ScriptedMessageBoxes boxes;  // answers the confirmation with its default, Yes
    testing::ScriptedFileDialogs dialogs;
    editor::EditorState editorState;
    editor::EditorWindow window(nullptr, QString(), *player, editorState, boxes, dialogs);
    window.show();
    for (int k = 0; k < 10000; ++k) {
        window.txtSyll->setText(QStringLiteral("s%1").arg(k));
        window.add();
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.lstSylls->setCurrentRow(0);
        window.deleteSelected();
        state.PauseTiming();
        window.txtSyll->setText(QStringLiteral("again"));
        window.add();
        boxes.clear();
        state.ResumeTiming();
    }
    if (window.lstSylls->count() != 10000) state.SkipWithError("the list lost entries");
}
BENCHMARK(BM_DeleteFirstOfTenThousand)->Unit(benchmark::kMicrosecond);

// Notes the moment of every position read.
class TimedReads final : public media::MediaPlayer {
public:
    explicit TimedReads(media::MediaPlayer& real) : m_real(real) {}
    media::Outcome setFile(const QString& path) override { return m_real.setFile(path); }
    QString file() const override { return m_real.file(); }
    double position() const override {
        lastRead = Clock::now();
        return m_real.position();
    }
    void setPosition(double seconds) override { m_real.setPosition(seconds); }
    void setRate(double rate) override { m_real.setRate(rate); }
    double rate() const override { return m_real.rate(); }
    void setKey(int semitones) override { m_real.setKey(semitones); }
    int key() const override { return m_real.key(); }
    void setVocals(int percent) override { m_real.setVocals(percent); }
    int vocals() const override { return m_real.vocals(); }
    bool songIsMono() const override { return m_real.songIsMono(); }
    media::Outcome setGuideFile(const QString& path) override { return m_real.setGuideFile(path); }
    QString guideFile() const override { return m_real.guideFile(); }
    void setGuideHeard(bool heard) override { m_real.setGuideHeard(heard); }
    bool guideHeard() const override { return m_real.guideHeard(); }
    int playState() const override { return m_real.playState(); }
    media::Outcome play() override { return m_real.play(); }
    void pause() override { m_real.pause(); }
    void stop() override { m_real.stop(); }
    double duration() const override { return m_real.duration(); }
    void seek(double seconds) override { m_real.seek(seconds); }
    mutable Clock::time_point lastRead;

private:
    media::MediaPlayer& m_real;
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

std::uint32_t monotonicMs(Clock::time_point at) {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count());
}

// busyMs: how long the event loop is busy after the key arrives and before it is delivered.
void pressToPosition(benchmark::State& state, int busyMs) {
    const std::unique_ptr<media::MediaPlayer> engine = nullEngine();
    TimedReads player(*engine);
    testing::ScriptedMessageBoxes boxes;
    testing::ScriptedFileDialogs dialogs;
    editor::EditorState editorState;
    constexpr int kPresses = 200;

    std::vector<double> delaysMs;
    std::vector<double> errorsMs;
    for (auto _ : state) {
        editor::EditorWindow window(nullptr, QString(), player, editorState, boxes, dialogs);
        window.show();
        window.txtFile->setText(QStringLiteral(SYLLABEAT_FIXTURES "/media/pcm16.wav"));
        QStringList many;
        for (int k = 0; k < 2000; ++k) many << QStringLiteral("s%1").arg(k);  // a long list to scroll
        window.lstSylls->addItems(many);
        for (int k = 1; k <= kPresses; ++k) editorState.Sylls.SetText(k, lyrics::SlotValue::fromText("s"));
        window.cmdStart->click();  // the confirmation answers Ok by default
        QCoreApplication::processEvents();
        for (int i = 0; i < kPresses; ++i) {
            // The press: what the listener hears now, and the window system's stamp.
            const Clock::time_point pressed = Clock::now();
            const double heard = engine->position();
            auto* event = new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            event->setTimestamp(monotonicMs(pressed));
            QCoreApplication::postEvent(window.cmdNext, event);
            if (busyMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(busyMs));
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            delaysMs.push_back(std::chrono::duration<double, std::milli>(player.lastRead - pressed).count());
            const lyrics::SlotValue* time = editorState.Sylls.TimeAt(i + 1);
            if (!time->isNumber()) {
                state.SkipWithError("a press recorded no time");
                return;
            }
            // songpos is the position the press was timed to, before rounding down to whole
            // milliseconds; heard is the position at the press.
            errorsMs.push_back(1000.0 * std::fabs(editorState.songpos - heard));
            if (time->number() != std::floor(1000.0 * editorState.songpos))
                state.SkipWithError("time and songpos differ");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (engine->position() > 2.5) {  // the fixture is 3 s long: start it again
                window.cmdStart->click();
                window.cmdStart->click();
            }
        }
        engine->stop();
    }
    state.counters["delay_p50_ms"] = percentile(delaysMs, 0.50);
    state.counters["delay_p99_ms"] = percentile(delaysMs, 0.99);
    state.counters["error_p99_ms"] = percentile(errorsMs, 0.99);
    state.counters["error_max_ms"] = percentile(errorsMs, 1.0);
}

void BM_PressToPosition(benchmark::State& state) { pressToPosition(state, 0); }
BENCHMARK(BM_PressToPosition)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PressToPositionBusyLoop(benchmark::State& state) { pressToPosition(state, 5); }
BENCHMARK(BM_PressToPositionBusyLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return syllabeat::bench::runQtBenchmarks(argc, argv); }
