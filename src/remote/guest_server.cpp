/*
 * Serves the guests' HTTP calls on a thread of its own, controlled from the owner's thread. A
 * connection enters through GuardedTcpServer, which limits connections per address, idle time and
 * request size; Qt then parses the request, and HttpFront turns it into a GuestRequest, asks
 * GuestApi and writes the answer. GuestServerWorker owns the library, queue, API and server, and
 * GuestServer reaches them through blocking calls posted to that thread, so they need no lock.
 * Changes to the queue travel back as a queued signal.
 */
#include "remote/guest_server.h"

#include <sys/socket.h>

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QHash>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <optional>

#include "library/library.h"
#include "library/queue.h"
#include "remote/access_token.h"
#include "remote/guest_api.h"
#include "remote/request_size_guard.h"

namespace syllabeat::remote {

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "OTHER";
    }
}

// IPv4 phones on an IPv6 socket show up with IPv4-mapped addresses; turning those into plain IPv4
// gives a phone the same name for the rate limits and the queue either way.
QString guestAddress(const QHostAddress& address) {
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4).toString() : address.toString();
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 429: return "Too Many Requests";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

// Every answer: nothing from elsewhere, no guessing of types, nothing kept by the phone's cache
// (the queue changes by the second and the code must not linger), and the code in the page's
// address not handed on to another site.
QList<QPair<QByteArray, QByteArray>> commonHeaders() {
    // default-src 'self' also rules out inline scripts and styles, so the page must keep page.js
    // and page.css as files of their own.
    return {
        {"Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'self'"},
        {"X-Content-Type-Options", "nosniff"},
        {"Cache-Control", "no-store"},
        {"Referrer-Policy", "no-referrer"}};
}

QByteArray rawResponse(int status, const QByteArray& body) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : commonHeaders()) out += name + ": " + value + "\r\n";
    out += "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
    return out;
}

// Hands each connection to the HTTP server with a RequestSizeGuard in front: its readyRead
// slot is connected first, so it sees every byte before the server reads it. A connection
// that sends and receives nothing for the idle time is closed (a browser opens another when it
// needs one), and one address holds at most kMaxConnectionsPerAddress at once: Qt HTTP Server
// keeps every connection that never finishes its request, so a phone that trickles bytes, or
// opens connections and says nothing, would otherwise hold the server's sockets for ever.
class GuardedTcpServer final : public QTcpServer {
public:
    GuardedTcpServer(int idleMs, QObject* parent) : QTcpServer(parent), m_idleMs(idleMs) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        const QString peer = socket->peerAddress().toString();
        // Turned away before it is counted and before the destroyed slot is connected, so its end
        // does not lower the count of the others.
        if (m_open[peer] >= kMaxConnectionsPerAddress) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        ++m_open[peer];
        // Counted down when the socket object goes, whichever way it closed; at zero the address
        // is dropped so that the hash does not grow with each visitor.
        connect(socket, &QObject::destroyed, this, [this, peer] {
            if (--m_open[peer] <= 0) m_open.remove(peer);
        });
        // Belongs to the socket and goes with it. Bytes in either direction start it afresh; the
        // start at the end covers a connection that never sends any.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        connect(socket, &QIODevice::bytesWritten, idle, [idle, this] { idle->start(m_idleMs); });
        auto guard = std::make_shared<RequestSizeGuard>();
        connect(socket, &QIODevice::readyRead, socket, [socket, guard, idle, this] {
            idle->start(m_idleMs);
            // peek leaves the bytes in place for the server to read.
            const auto verdict = guard->feed(socket->peek(socket->bytesAvailable()));
            if (verdict != RequestSizeGuard::Verdict::Fine) refuse(socket, verdict);
        });
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        idle->start(m_idleMs);
        // Comes last: only now can the server find the socket and connect its own slots, and Qt
        // runs slots in the order they were connected.
        addPendingConnection(socket);
    }

private:
    static void refuse(QTcpSocket* socket, RequestSizeGuard::Verdict verdict) {
        // The server never sees this request: its reading stops here, and the rest of what the
        // phone sends is read and dropped until it has the answer and hangs up.
        QObject::disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
        const bool tooLarge = verdict == RequestSizeGuard::Verdict::TooLarge;
        const QByteArray body = tooLarge ? "{\"error\":\"The request is too large: at most 64 KiB.\"}"
                                         : "{\"error\":\"Say the length of the request's body (Content-Length).\"}";
        socket->write(rawResponse(tooLarge ? 413 : 411, body));
        socket->readAll();
        QObject::connect(socket, &QIODevice::readyRead, socket, [socket] { socket->readAll(); });
        QObject::connect(socket, &QIODevice::bytesWritten, socket, [socket] {
            // Sending is closed once the answer has left Qt's buffer, while reading goes on:
            // closing a socket outright with unread bytes makes TCP reset it, and the phone could
            // lose the answer.
            if (socket->bytesToWrite() == 0) ::shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
        });
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
    }

    const int m_idleMs;
    QHash<QString, int> m_open;  // connections open now, by the address they come from
};

class HttpFront final : public QAbstractHttpServer {
public:
    explicit HttpFront(GuestApi& api, std::function<void()> changed) : m_api(api), m_changed(std::move(changed)) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        GuestRequest guest;
        guest.method = methodName(request.method());
        guest.path = request.url().path(QUrl::FullyEncoded).toLatin1();
        guest.query = request.url().query(QUrl::FullyEncoded).toLatin1();
        guest.authorization = request.value("authorization");
        guest.requestSecret = request.value("x-request-secret");
        guest.body = request.body();
        guest.address = guestAddress(request.remoteAddress());
        guest.nowMs = QDateTime::currentMSecsSinceEpoch();
        const GuestResponse answer = m_api.answer(guest);

        QHttpServerResponder responder = makeResponder(request, socket);
        responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(answer.status));
        for (const auto& [name, value] : commonHeaders()) responder.writeHeader(name, value);
        if (!answer.contentType.isEmpty()) responder.writeHeader("Content-Type", answer.contentType);
        responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
        responder.writeBody(answer.body);
        if (answer.changedQueue) m_changed();
        // True means handled, so Qt does not call missingHandler; unknown addresses get GuestApi's
        // 404.
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    GuestApi& m_api;
    std::function<void()> m_changed;
};

}  // namespace

// Creates, uses and destroys the library, queue, API and sockets on the thread it was moved to, so
// its methods must be called there. start returns an empty string on success, else a sentence to
// show. Members are declared so that destruction runs from the HTTP server back to the library.
class GuestServerWorker final : public QObject {
    Q_OBJECT
public:
    QString start(const QString& databasePath, quint16 port, const QHostAddress& address, QByteArray code, int idleMs,
                  quint16& bound) {
        auto opened = library::Library::open(databasePath.toStdString());
        if (!opened) return QString::fromStdString(opened.error());
        m_library.emplace(std::move(opened).value());
        auto queue = library::Queue::open(m_library->database());
        if (!queue) return QString::fromStdString(queue.error());
        m_queue.emplace(std::move(queue).value());
        m_api = std::make_unique<GuestApi>(*m_library, *m_queue, std::move(code));
        m_http = std::make_unique<HttpFront>(*m_api, [this] { emit queueChanged(); });
        auto* tcp = new GuardedTcpServer(idleMs, m_http.get());
        if (!tcp->listen(address, port)) {
            // Copied first: tcp is a child of m_http, which stop deletes.
            const QString why = tcp->errorString();
            stop();
            return QStringLiteral("Guests' requests could not start on port %1: %2. Choose another port.")
                .arg(port)
                .arg(why);
        }
        // bind expects a server that already listens. A connection that arrives in between waits,
        // as this thread's event loop does not run until start returns.
        m_http->bind(tcp);
        // Asked for port 0, the system picks a free one, so the real number is read back.
        bound = tcp->serverPort();
        return {};
    }
    // The order must stay: the HTTP front refers to the API, and the API to the queue and library.
    // With nothing started it does nothing.
    void stop() {
        m_http.reset();
        m_api.reset();
        m_queue.reset();
        m_library.reset();
    }
    // Replaces the code alone: blocked names and the secrets of requests already made stay as they
    // are.
    void setCode(QByteArray code) {
        if (m_api) m_api->setToken(std::move(code));
    }
    void blockSinger(const QString& name) {
        if (m_api) m_api->blockSinger(name);
    }

signals:
    void queueChanged();

private:
    std::optional<library::Library> m_library;
    std::optional<library::Queue> m_queue;
    std::unique_ptr<GuestApi> m_api;
    std::unique_ptr<HttpFront> m_http;
};

// The worker gets no parent because Qt does not move an object with one to another thread; the
// finished signal has it deleted instead. queueChanged is queued so that it arrives on this
// object's thread.
GuestServer::GuestServer(QString databasePath, QObject* parent)
    : QObject(parent), m_databasePath(std::move(databasePath)), m_worker(new GuestServerWorker) {
    m_thread.setObjectName("guest requests");
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &GuestServerWorker::queueChanged, this, &GuestServer::queueChanged, Qt::QueuedConnection);
    m_thread.start();
}

// stop needs the thread's event loop, so it comes before quit; wait is needed because a QThread
// may not be destroyed while it runs.
GuestServer::~GuestServer() {
    stop();
    m_thread.quit();
    m_thread.wait();
}

QString GuestServer::start(quint16 port, const QHostAddress& address) {
    stop();
    m_code = newAccessToken();
    QString failure;
    quint16 bound = 0;
    // Blocking keeps the locals captured by reference alive until the worker is done. Called from
    // m_thread itself it would wait for ever, as would the other blocking calls here.
    QMetaObject::invokeMethod(
        m_worker, [&] { failure = m_worker->start(m_databasePath, port, address, m_code, m_idleMs, bound); },
        Qt::BlockingQueuedConnection);
    // Port 0 marks a server that is not running; stop relies on it.
    m_port = failure.isEmpty() ? bound : 0;
    return failure;
}

void GuestServer::stop() {
    if (m_port == 0) return;
    QMetaObject::invokeMethod(
        m_worker, [this] { m_worker->stop(); }, Qt::BlockingQueuedConnection);
    m_port = 0;
}

void GuestServer::newCode() {
    m_code = newAccessToken();
    QMetaObject::invokeMethod(
        m_worker, [this, code = m_code] { m_worker->setCode(code); }, Qt::BlockingQueuedConnection);
}

// Of use only after a successful start, as the port is 0 before; t is the name admitted looks for.
// An IPv6 hostAddress must come in brackets.
QString GuestServer::link(const QString& hostAddress) const {
    return QStringLiteral("http://%1:%2/?t=%3").arg(hostAddress).arg(m_port).arg(QString::fromLatin1(m_code));
}

void GuestServer::blockSinger(const QString& name) {
    QMetaObject::invokeMethod(
        m_worker, [this, name] { m_worker->blockSinger(name); }, Qt::BlockingQueuedConnection);
}

}  // namespace syllabeat::remote

#include "guest_server.moc"
