#include "harness_window.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "cpu_time.h"
#include "media/audio_engine.h"
#include "player/full_screen_window.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"

namespace syllabeat::bench {

HarnessWindow::HarnessWindow(const QString& lyricsFile) {
    media::EngineOptions options;
    options.output = media::OutputKind::Null;
    m_engine = media::createAudioEngine(options);
    m_window = std::make_unique<player::PlayerWindow>(*m_engine, ui::defaultFileDialogs(), ui::defaultMessageBoxes());
    m_window->setExitHandler([] {});
    m_window->takeCommandLine(lyricsFile);
    m_window->show();
    m_window->activateWindow();
    m_shown = QTest::qWaitForWindowExposed(m_window.get());
}

void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

MeasuredEvents measureEventsFor(int ms) {
    const double cpu0 = processCpuSeconds();
    const double uiCpu0 = threadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runEventsFor(ms);
    MeasuredEvents measured;
    measured.seconds = double(wall.nsecsElapsed()) / 1e9;
    measured.processPercent = 100.0 * (processCpuSeconds() - cpu0) / measured.seconds;
    measured.uiPercent = 100.0 * (threadCpuSeconds() - uiCpu0) / measured.seconds;
    return measured;
}

void startRun(player::PlayerWindow& window, bool fullScreen) {
    window.cmdStop->click();
    if (fullScreen) {
        window.cmdFullScreen->click();  // shows the window and plays from the start
        if (!QTest::qWaitForWindowExposed(window.fullScreenIfMade())) std::fprintf(stderr, "full screen not shown\n");
    } else {
        window.cmdStart->click();
    }
    runEventsFor(1000);
}

}  // namespace syllabeat::bench
