#include "pulse_server.h"

#include <sys/prctl.h>

#include <csignal>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace syllabeat::testing {

namespace {
constexpr int kReadyTimeoutMs = 10000;
constexpr int kCommandTimeoutMs = 5000;
}  // namespace

PulseServer::PulseServer() {
    m_hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
    m_oldServer = qgetenv("PULSE_SERVER");
}

PulseServer::~PulseServer() {
    stop();
    if (m_hadServer)
        qputenv("PULSE_SERVER", m_oldServer);
    else
        qunsetenv("PULSE_SERVER");
}

QString PulseServer::socketPath() const { return m_runtime.path() + QStringLiteral("/pulse/native"); }

QProcessEnvironment PulseServer::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The server keeps its cookie and state under HOME and its socket under the runtime
    // folder: both private, so nothing of the user's (or a CI machine's) is touched.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("HOME"), m_runtime.path());
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socketPath());
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return env;
}

bool PulseServer::start() {
    if (running()) return true;
    if (!m_runtime.isValid()) {
        m_why = QStringLiteral("no temporary folder for the server");
        return false;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(environment());
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_runtime.path() + QStringLiteral("/server.log"), QIODevice::Append);
    // A test that crashes or is killed by its timeout must not leave a server running.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process->start(QStringLiteral("pulseaudio"),
                     {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                      QStringLiteral("--disallow-exit"), QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
                      QStringLiteral("module-native-protocol-unix auth-anonymous=1"), QStringLiteral("-L"),
                      QStringLiteral("module-null-sink sink_name=%1").arg(QLatin1String(kSinkName))});
    if (!m_process->waitForStarted(kReadyTimeoutMs)) {
        m_why = QStringLiteral("pulseaudio does not start: %1 (scripts/deps.sh test installs it)")
                    .arg(m_process->errorString());
        m_process.reset();
        return false;
    }
    const QDeadlineTimer deadline(kReadyTimeoutMs);
    while (!deadline.hasExpired()) {
        if (m_process->state() != QProcess::Running) break;
        if (QFileInfo::exists(socketPath()) && pactl({QStringLiteral("info")})) {
            qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socketPath()).toUtf8());
            return true;
        }
        QThread::msleep(50);
    }
    QFile log(m_runtime.path() + QStringLiteral("/server.log"));
    m_why = QStringLiteral("pulseaudio did not answer: %1")
                .arg(log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(2000))
                                                   : QStringLiteral("no log"));
    stop();
    return false;
}

void PulseServer::stop() {
    if (!m_process) return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(kCommandTimeoutMs)) {
            m_process->kill();
            m_process->waitForFinished(kCommandTimeoutMs);
        }
    }
    m_process.reset();
}

bool PulseServer::running() const { return m_process && m_process->state() == QProcess::Running; }

bool PulseServer::pactl(const QStringList& arguments, QString* output) const {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(kCommandTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output) *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PulseServer::addSinkAndMakeItDefault(const QString& name) {
    return pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                  QStringLiteral("sink_name=%1").arg(name)}) &&
           pactl({QStringLiteral("set-default-sink"), name});
}

QStringList PulseServer::sinkOfEachStream() const {
    QString sinks;
    QString inputs;
    if (!pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}, &sinks) ||
        !pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}, &inputs))
        return {};
    // Short lists are tab-separated: sinks "index name ...", sink inputs "index sink ...".
    QHash<QString, QString> sinkName;
    for (const QString& line : sinks.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 2) sinkName.insert(fields[0], fields[1]);
    }
    QStringList result;
    for (const QString& line : inputs.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 2) result << sinkName.value(fields[1], fields[1]);
    }
    return result;
}

}  // namespace syllabeat::testing
