#pragma once
// A private PulseAudio server for tests and benchmarks: its own runtime folder, a null sink,
// no system daemon. While it runs, this process's PulseAudio clients (SDL, libpulse) reach it
// and nothing else: PULSE_SERVER names its socket.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace syllabeat::testing {

class PulseServer {
public:
    static constexpr const char* kSinkName = "syllabeat_test";

    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Starts the server and waits until it answers; false with why() when it cannot.
    bool start();
    // Ends the server as a crash or a logout would end it for its clients.
    void stop();
    bool running() const;
    QString why() const { return m_why; }

    // The sink's monitor, for recording what the sink plays.
    QString monitorSource() const { return QString::fromLatin1(kSinkName) + QStringLiteral(".monitor"); }
    QString socketPath() const;

    // Runs pactl against this server; true when it succeeded.
    bool pactl(const QStringList& arguments, QString* output = nullptr) const;
    // A second null sink, made the default: the stream should follow it.
    bool addSinkAndMakeItDefault(const QString& name);
    // The sink each playing stream is on ("sink-input index -> sink name").
    QStringList sinkOfEachStream() const;

private:
    QProcessEnvironment environment() const;

    QTemporaryDir m_runtime;
    std::unique_ptr<QProcess> m_process;
    QString m_why;
    QByteArray m_oldServer;
    bool m_hadServer = false;
};

}  // namespace syllabeat::testing
