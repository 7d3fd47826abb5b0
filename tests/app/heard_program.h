#pragma once
// The real program under Xvfb with its sound going to a private PulseAudio server, as a
// user's sound goes to theirs: the tests that listen to it start it, find its window, focus
// it and send it keys with xdotool, and record the server's monitor.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "pulse_server.h"

namespace syllabeat::testing {

// Runs a tool of the X session; its standard output, trimmed.
inline QString xdotool(const QStringList& arguments, int timeoutMs = 20000) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(timeoutMs) || tool.exitCode() != 0) return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

template <typename Base>
class HeardProgram : public Base {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run under xvfb-run, as ctest does";
        ASSERT_TRUE(m_server.start()) << m_server.why().toStdString();
    }
    void TearDown() override {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.terminate();  // ends it as Exit does
            if (!m_program.waitForFinished(5000)) m_program.kill();
            m_program.waitForFinished(2000);
        }
    }

    // Starts the program and gives its window the keyboard; the window's id, empty when none
    // appeared.
    QString startFocused(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The sound server, found as users find it: the test main's choice of SDL's dummy
        // driver would take the sound past the server.
        env.remove(QStringLiteral("SYLLABEAT_AUDIO"));
        env.remove(QStringLiteral("SDL_AUDIODRIVER"));
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.start(QStringLiteral(SYLLABEAT_PROGRAM), arguments);
        if (!m_program.waitForStarted()) return {};
        const QString window =
            xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("^Syllabeat")})
                .section(QLatin1Char('\n'), 0, 0);
        if (!window.isEmpty()) xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        return window;
    }

    QTemporaryDir m_folder;
    PulseServer m_server;
    QProcess m_program;
};

}  // namespace syllabeat::testing
