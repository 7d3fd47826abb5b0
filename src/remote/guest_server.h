#pragma once
// The guests' page on the local network: Qt HTTP Server on a thread of its own, with a library
// connection and a queue of its own, so that a crowd of phones searching never delays the
// highlight on the UI thread. Off until start(); the code changes at every start and at
// newCode(), and the old one is shut out at once.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

namespace syllabeat::remote {

class GuestServerWorker;

// How long a connection may stay silent, and how many one address may hold at once.
constexpr int kIdleConnectionMs = 20000;
constexpr int kMaxConnectionsPerAddress = 16;

class GuestServer final : public QObject {
    Q_OBJECT
public:
    explicit GuestServer(QString databasePath, QObject* parent = nullptr);
    ~GuestServer() override;

    // Listens on port at address (every address of the machine by default; 0 takes a free
    // port). Gives "" or the sentence saying why not (a port in use, the library unreadable).
    QString start(quint16 port, const QHostAddress& address = QHostAddress::Any);
    void stop();
    // For the next start(): how long a silent connection stays open.
    void setIdleTimeout(int milliseconds) { m_idleMs = milliseconds; }
    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }

    const QByteArray& code() const { return m_code; }
    // A new code; phones that had the old one are refused from the next call on.
    void newCode();
    // The address a phone opens: http://ADDRESS:PORT/?t=CODE.
    QString link(const QString& hostAddress) const;

    void blockSinger(const QString& name);

signals:
    // A guest's request went into the queue or was taken back.
    void queueChanged();

private:
    QString m_databasePath;
    QThread m_thread;
    GuestServerWorker* m_worker = nullptr;
    quint16 m_port = 0;
    QByteArray m_code;
    int m_idleMs = kIdleConnectionMs;
};

}  // namespace syllabeat::remote
