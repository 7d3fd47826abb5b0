#pragma once
// A plain HTTP client over a real socket, for talking to the guests' server the way a phone
// or a script does, from a chosen local address (every 127.x.y.z reaches this machine).

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QTcpSocket>

namespace syllabeat::remote::test {

struct Reply {
    int status = 0;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

inline Reply parseReply(const QByteArray& raw) {
    Reply reply;
    const qsizetype split = raw.indexOf("\r\n\r\n");
    const QList<QByteArray> lines = raw.left(split).split('\n');
    if (lines.isEmpty() || split < 0) return reply;
    const QList<QByteArray> status = lines[0].split(' ');
    if (status.size() >= 2) reply.status = status[1].toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) reply.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    reply.body = raw.mid(split + 4);
    return reply;
}

// Sends raw bytes and reads one answer (to its Content-Length, or until the server hangs up).
inline Reply sendRaw(quint16 port, const QByteArray& request, const QHostAddress& from = QHostAddress::LocalHost) {
    QTcpSocket socket;
    socket.bind(from);
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000)) return {};
    socket.write(request);
    QByteArray raw;
    while (socket.waitForReadyRead(5000) || socket.bytesAvailable() > 0) {
        raw += socket.readAll();
        const qsizetype split = raw.indexOf("\r\n\r\n");
        if (split < 0) continue;
        const Reply reply = parseReply(raw);
        if (reply.headers.contains("content-length") &&
            reply.body.size() >= reply.headers["content-length"].toLongLong()) {
            return reply;
        }
    }
    return parseReply(raw);
}

inline Reply call(quint16 port, const QByteArray& method, const QByteArray& target, const QByteArray& body = {},
                  const QByteArray& extraHeaders = {}, const QHostAddress& from = QHostAddress::LocalHost) {
    QByteArray request = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders;
    if (!body.isEmpty() || method == "POST") {
        request += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    request += "Connection: close\r\n\r\n" + body;
    return sendRaw(port, request, from);
}

}  // namespace syllabeat::remote::test
