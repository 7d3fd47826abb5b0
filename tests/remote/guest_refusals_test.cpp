// Who gets in and what bad input gets: the code in both its forms, paths that lead nowhere
// (however they are spelled), bodies too large or malformed, names the queue cannot take, and
// the headers every answer carries.

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <memory>

#include "remote/guest_server.h"
#include "remote/request_size_guard.h"
#include "tests/remote/guest_server_fixture.h"

namespace syllabeat::remote::test {
namespace {

// Sends good and bad input to a running server and checks the status, the headers and what reached
// the queue. The table test fills in Refusal rows and sends them with call(); tests that need a
// false length or an open connection write their own bytes or hold sockets themselves, since
// call() asks for the connection to be closed. Queue, request counts and open connections carry
// over from step to step within a test, so the order of steps matters. The rate limiter and the
// size guard are also tested alone, fed with times and bytes directly and without a server.
struct Refusal {
    const char* name;
    QByteArray method;
    QByteArray target;  // {code} stands for the night's code
    // Whole header lines, each with its own line ending, or empty. {code} is filled in here as
    // well.
    QByteArray headers;
    QByteArray body;
    int status;
};

class GuestRefusals : public GuestServerTest {};

TEST_F(GuestRefusals, EachCallGetsTheAnswerItsInputDeserves) {
    const QByteArray songBody = requestBody(songId("Alpha"), "Anna");
    const QByteArray bearerCode = "Authorization: Bearer {code}\r\n";
    // The rows run in order against one server and one queue. The good request is the fourteenth
    // post with a valid code from the same address, above the ten a minute, so requests refused
    // for their content must not use up the allowance. Taking back request 1 expects 403 rather
    // than the 404 of an unknown id, so it relies on the good rows before it. Moving a 201 row
    // also changes the queue order checked at the end.
    const std::vector<Refusal> cases = {
        {"page without the code", "GET", "/", "", "", 403},
        {"page with a wrong code", "GET", "/?t=0123456789abcdef0123456789abcdef", "", "", 403},
        {"page with the code cut short", "GET", "/?t={short}", "", "", 403},
        {"page with the code", "GET", "/?t={code}", "", "", 200},
        {"page's script with the code", "GET", "/page.js?t={code}", "", "", 200},
        {"page's script without it", "GET", "/page.js", "", "", 403},
        {"search with a wrong bearer", "GET", "/api/search?q=alpha", "Authorization: Bearer 1234\r\n", "", 403},
        {"search with a bearer of another kind", "GET", "/api/search?q=alpha", "Authorization: Basic {code}\r\n", "",
         403},
        {"search with the bearer", "GET", "/api/search?q=alpha", bearerCode, "", 200},
        {"queue with the code", "GET", "/api/queue?t={code}", "", "", 200},
        {"request without the code", "POST", "/api/requests", "", songBody, 403},
        {"unknown path", "GET", "/admin?t={code}", "", "", 404},
        {"dot segments", "GET", "/../../etc/passwd?t={code}", "", "", 404},
        {"encoded dot segments", "GET", "/%2e%2e/%2e%2e/etc/passwd?t={code}", "", "", 404},
        {"encoded slashes", "GET", "/page.js%2f..%2f..%2fetc%2fpasswd?t={code}", "", "", 404},
        {"encoded slash in the API", "GET", "/api%2Fqueue?t={code}", "", "", 404},
        {"absolute path", "GET", "//etc/passwd?t={code}", "", "", 404},
        {"the resource's own name", "GET", "/remote/page/index.html?t={code}", "", "", 404},
        {"resource scheme", "GET", "/:/remote/page/page.js?t={code}", "", "", 404},
        {"source of the program", "GET", "/guest_api.cpp?t={code}", "", "", 404},
        {"malformed JSON", "POST", "/api/requests", bearerCode, "{\"song\": 1, \"singer\": ", 400},
        {"JSON that is no object", "POST", "/api/requests", bearerCode, "[1, \"Anna\"]", 400},
        {"empty body", "POST", "/api/requests", bearerCode, "", 400},
        {"missing singer", "POST", "/api/requests", bearerCode, "{\"song\": 1}", 400},
        {"missing song", "POST", "/api/requests", bearerCode, "{\"singer\": \"Anna\"}", 400},
        {"song as text", "POST", "/api/requests", bearerCode, "{\"song\": \"1\", \"singer\": \"Anna\"}", 400},
        {"song not whole", "POST", "/api/requests", bearerCode, "{\"song\": 1.5, \"singer\": \"Anna\"}", 400},
        {"singer of 41 characters", "POST", "/api/requests", bearerCode, requestBody(1, QString(41, QChar(0x00e9))),
         400},
        {"singer of 40 characters", "POST", "/api/requests", bearerCode, requestBody(songId("Beta"), QString(40, 'a')),
         201},
        {"singer with a control character", "POST", "/api/requests", bearerCode,
         "{\"song\": 1, \"singer\": \"An\\u0007na\"}", 400},
        {"singer with a line break", "POST", "/api/requests", bearerCode, "{\"song\": 1, \"singer\": \"An\\nna\"}",
         400},
        {"blank singer", "POST", "/api/requests", bearerCode, "{\"song\": 1, \"singer\": \"   \"}", 400},
        {"song that is not there", "POST", "/api/requests", bearerCode, requestBody(999999, "Anna"), 404},
        {"good request", "POST", "/api/requests", bearerCode, songBody, 201},
        {"requests read with GET", "GET", "/api/requests?t={code}", "", "", 405},
        {"search written to", "POST", "/api/search?t={code}", "", "{}", 405},
        {"queue emptied by a guest", "DELETE", "/api/queue?t={code}", "", "", 405},
        {"another's request taken back without its secret", "DELETE", "/api/requests/1?t={code}", "", "", 403},
        {"request that was never made", "DELETE", "/api/requests/424242?t={code}", "", "", 404},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray target = c.target;
        // The code is known only once the server runs, so it is filled in here, on a copy of the
        // row. {short} keeps 31 of the 32 characters: a near miss must fail like any wrong code.
        target.replace("{code}", code()).replace("{short}", code().left(31));
        QByteArray headers = c.headers;
        headers.replace("{code}", code());
        const Reply reply = call(m_port, c.method, target, c.body, headers);
        EXPECT_EQ(reply.status, c.status) << reply.body.toStdString();
        // Only the first 18 characters, exactly the length of this directive, are compared, so the
        // rest of the policy may change freely. These three headers are expected on refusals as
        // much as on good answers.
        EXPECT_EQ(reply.headers.value("content-security-policy").left(18), "default-src 'self'");
        EXPECT_EQ(reply.headers.value("x-content-type-options"), "nosniff");
        EXPECT_EQ(reply.headers.value("cache-control"), "no-store");
        // No answer names a file on this machine, not even the library's folder.
        EXPECT_FALSE(reply.body.contains(QByteArray::fromStdString(m_dir.path().string())));
        EXPECT_FALSE(reply.body.contains(".sbt")) << reply.body.toStdString();
        EXPECT_FALSE(reply.body.contains(".mp3"));
    }
    // Two good requests went in, nothing else.
    EXPECT_EQ(hostOrder(), std::string(40, 'a') + ":Beta Song Anna:Alpha Song");
}

TEST_F(GuestRefusals, ABodyOverSixtyFourKibibytesIsRefusedBeforeItIsRead) {
    struct Body {
        const char* name;
        qint64 declared;
        // Kept apart from the declared size, so that a request can promise more than it sends.
        qint64 sent;
        int status;
    };
    // 64 KiB is 65536 bytes and still allowed: that body passes the size check and fails only as
    // JSON, with 400. At 65537 the answer becomes 413.
    const std::vector<Body> bodies = {
        {"exactly 64 KiB of no JSON", 64 * 1024, 64 * 1024, 400},
        {"one byte more", 64 * 1024 + 1, 64 * 1024 + 1, 413},
        {"100 MB declared, 4 MB sent", 100'000'000, 4'000'000, 413},
    };
    for (const Body& b : bodies) {
        SCOPED_TRACE(b.name);
        // Written by hand because call() would set Content-Length to the true size of the body.
        const QByteArray head = "POST /api/requests HTTP/1.1\r\nHost: 127.0.0.1\r\n" + bearer() +
                                "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(b.declared) +
                                "\r\n\r\n";
        // With 100 MB declared and 4 MB sent, a server that waited for the whole body would not
        // answer. sendRaw would then give up after five seconds without data, and the status would
        // stay 0.
        const Reply reply = sendRaw(m_port, head + QByteArray(b.sent, 'x'));
        EXPECT_EQ(reply.status, b.status) << reply.body.toStdString();
        EXPECT_EQ(reply.headers.value("x-content-type-options"), "nosniff");
    }
    // A chunked body says no size up front: it is refused as well.
    const Reply chunked = sendRaw(m_port, "POST /api/requests HTTP/1.1\r\nHost: 127.0.0.1\r\n" + bearer() +
                                              "Transfer-Encoding: chunked\r\n\r\n10000\r\n" + QByteArray(70000, 'x'));
    // The chunk size 10000 is hexadecimal, 65536 bytes, but the refusal is for the missing length
    // (411), not for the size (413).
    EXPECT_EQ(chunked.status, 411);
    // A head that never ends is cut off too, and the server still answers afterwards.
    const Reply endless = sendRaw(m_port, "GET /api/queue HTTP/1.1\r\nX-Padding: " + QByteArray(100'000, 'p'));
    // The padding holds no blank line, so the head is never complete. The refusal has to come from
    // counting the head's bytes as they arrive.
    EXPECT_EQ(endless.status, 413);
    EXPECT_EQ(call(m_port, "GET", "/api/queue?t=" + code()).status, 200);
}

// The size check must start afresh for each request: the first one's length and body must not
// count towards the second, nor let it through.
TEST_F(GuestRefusals, SeveralRequestsOnOneConnectionAreEachMeasured) {
    // Keep-alive: a small request, its answer, then a large one on the same socket.
    const QByteArray small = requestBody(songId("Gamma"), "Cleo");
    // There is no "Connection: close" here, unlike in call(), because HTTP/1.1 keeps the
    // connection open by default and the test needs that.
    const QByteArray first = "POST /api/requests HTTP/1.1\r\nHost: 127.0.0.1\r\n" + bearer() +
                             "Content-Length: " + QByteArray::number(small.size()) + "\r\n\r\n" + small;
    const QByteArray second = "POST /api/requests HTTP/1.1\r\nHost: 127.0.0.1\r\n" + bearer() +
                              "Content-Length: 70000\r\n\r\n" + QByteArray(70000, 'y');
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(first);
    QByteArray raw;
    while (!raw.contains("\r\n\r\n{") && socket.waitForReadyRead(5000)) raw += socket.readAll();
    EXPECT_TRUE(raw.startsWith("HTTP/1.1 201")) << raw.left(200).toStdString();
    // The connection stays open for the next request, which the guard measures on its own.
    socket.write(second);
    // Emptied so that the second answer stands at the start of raw; with the 201 still in front,
    // the check below would fail.
    raw.clear();
    while (!raw.contains(" 413 ") && socket.waitForReadyRead(5000)) raw += socket.readAll();
    EXPECT_TRUE(raw.startsWith("HTTP/1.1 413")) << raw.toStdString();
    // Only the small request was stored.
    EXPECT_EQ(hostOrder(), "Cleo:Gamma Song");
}

TEST_F(GuestRefusals, TenRequestsAMinuteFromOneAddressWhileOthersAreServed) {
    const std::int64_t song = songId("Alpha");
    const QHostAddress first("127.0.0.1");
    const QHostAddress second("127.0.0.2");
    for (int i = 0; i < kRequestsPerMinute; ++i) {
        // Numbering starts at 0, so these are Singer 0 to Singer 9, and "Singer 10" below is the
        // eleventh request.
        EXPECT_EQ(ask(song, QStringLiteral("Singer %1").arg(i), first).status, 201) << i;
    }
    const Reply eleventh = ask(song, "Singer 10", first);
    EXPECT_EQ(eleventh.status, 429);
    EXPECT_TRUE(eleventh.body.contains("wait a minute")) << eleventh.body.toStdString();
    EXPECT_EQ(ask(song, "Other phone", second).status, 201);
    // Searching is not a song request: the first phone may still look.
    EXPECT_EQ(call(m_port, "GET", "/api/search?q=alpha", {}, bearer(), first).status, 200);
    // Ten from the first address and one from the second: the refused request left nothing in the
    // queue.
    EXPECT_EQ(m_queue->list()->size(), static_cast<std::size_t>(kRequestsPerMinute + 1));
}

// A connection opened from an address, connected; null when it could not connect.
std::unique_ptr<QTcpSocket> openConnection(quint16 port, const QHostAddress& from) {
    auto socket = std::make_unique<QTcpSocket>();
    // Has to come before connecting, since the local address is what the server sees as the caller
    // and counts by.
    socket->bind(from);
    socket->connectToHost(QHostAddress::LocalHost, port);
    if (!socket->waitForConnected(5000)) return nullptr;
    return socket;
}

TEST_F(GuestRefusals, ASilentConnectionIsClosedAndATalkingOneIsKept) {
    // The idle timeout is set while the server is stopped, and 400 ms keeps the test short. The
    // new start picks another port and makes a new code, so m_port is read again and bearer() is
    // called only afterwards.
    m_server->stop();
    m_server->setIdleTimeout(400);
    ASSERT_TRUE(m_server->start(0, QHostAddress::LocalHost).isEmpty());
    m_port = m_server->port();

    auto silent = openConnection(m_port, QHostAddress::LocalHost);
    auto talking = openConnection(m_port, QHostAddress::LocalHost);
    ASSERT_TRUE(silent && talking);
    // The talking one asks for the queue four times, 200 ms apart, over one connection.
    for (int i = 0; i < 4; ++i) {
        // Four rounds of 200 ms add up to at least 800 ms, twice the idle timeout. The connection
        // can last that long only if each request starts the timer again.
        talking->write("GET /api/queue HTTP/1.1\r\nHost: 127.0.0.1\r\n" + bearer() + "\r\n");
        QByteArray raw;
        while (!raw.contains("\r\n\r\n[") && talking->waitForReadyRead(2000)) raw += talking->readAll();
        EXPECT_TRUE(raw.startsWith("HTTP/1.1 200")) << i << " " << raw.left(100).toStdString();
        // Unlike a plain sleep, qWait keeps this thread's event loop running, so the sockets can
        // notice meanwhile that they were closed.
        QTest::qWait(200);
    }
    EXPECT_EQ(talking->state(), QAbstractSocket::ConnectedState);
    // The silent socket may have been closed during the waits above. waitForDisconnected returns
    // false for a socket that is already unconnected, so the state is looked at first.
    EXPECT_TRUE(silent->state() == QAbstractSocket::UnconnectedState || silent->waitForDisconnected(5000));
}

TEST_F(GuestRefusals, OneAddressHoldsSixteenConnectionsWhileOthersAreServed) {
    const QHostAddress first("127.0.0.1");
    // Owning the sockets keeps them open; destroying one would close it and free its place in the
    // count.
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < kMaxConnectionsPerAddress; ++i) {
        held.push_back(openConnection(m_port, first));
        ASSERT_TRUE(held.back()) << i;
    }
    // Each of them is in: one more asks and is answered.
    held.back()->write("GET /api/queue HTTP/1.1\r\nHost: 127.0.0.1\r\n" + bearer() + "\r\n");
    QByteArray raw;
    while (!raw.contains("\r\n\r\n[") && held.back()->waitForReadyRead(2000)) raw += held.back()->readAll();
    EXPECT_TRUE(raw.startsWith("HTTP/1.1 200")) << raw.left(100).toStdString();

    auto oneTooMany = openConnection(m_port, first);
    ASSERT_TRUE(oneTooMany);  // the kernel accepts it; the server closes it at once
    // The close may already have been noticed or may still be on its way; both count as refused.
    EXPECT_TRUE(oneTooMany->state() == QAbstractSocket::UnconnectedState || oneTooMany->waitForDisconnected(5000));
    // The limit belongs to an address, so a second one is served while the first is full.
    EXPECT_EQ(call(m_port, "GET", "/api/queue", {}, bearer(), QHostAddress("127.0.0.2")).status, 200);

    // A connection that goes makes room for another.
    held.front()->disconnectFromHost();
    held.front().reset();
    // Gives the server time to notice the closed connection and lower its count; the next call
    // needs the place that was freed.
    QTest::qWait(200);
    EXPECT_EQ(call(m_port, "GET", "/api/queue", {}, bearer(), first).status, 200);
}

TEST(GuestRateLimiter, AWindowSlidesAndEachAddressHasItsOwn) {
    // Three calls in any 1000 ms. The time is passed in with each call, so the test needs no
    // waiting and gives the same result on every run.
    RateLimiter limiter(3, 1000);
    EXPECT_TRUE(limiter.allow("a", 0));
    EXPECT_TRUE(limiter.allow("a", 10));
    EXPECT_TRUE(limiter.allow("a", 20));
    // The calls at 0, 10 and 20 are all still inside the window. This refused call must not be
    // counted itself: otherwise 10, 20 and 999 would fill the window at 1000 and the call there
    // would fail.
    EXPECT_FALSE(limiter.allow("a", 999));
    EXPECT_TRUE(limiter.allow("b", 999));
    EXPECT_TRUE(limiter.allow("a", 1000));  // the call at 0 has left the window
    // The window now holds 10, 20 and 1000. One millisecond later the call at 10 is exactly 1000
    // ms old and drops out, which makes room.
    EXPECT_FALSE(limiter.allow("a", 1009));
    EXPECT_TRUE(limiter.allow("a", 1010));
    EXPECT_TRUE(limiter.allow("a", 5000));  // a quiet address starts again
}

}  // namespace
}  // namespace syllabeat::remote::test

namespace syllabeat::remote::test {
namespace {

// However the bytes are cut into reads, the guard finds each request's head and skips its body.
TEST(GuestRequestSizeGuard, MeasuresRequestsWhereverTheReadsAreCut) {
    const QByteArray fine = "POST /api/requests HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello";
    // One byte over 64 KiB, with the header name in lower case, since header names are matched
    // without regard to case. No body follows: the head alone must be enough for a refusal.
    const QByteArray large = "POST /api/requests HTTP/1.1\r\ncontent-length: 65537\r\n\r\n";
    // Pieces of 1 byte cut at every possible place, also inside a line ending or a number, while
    // 1000 is longer than the whole stream and delivers all three requests in one read.
    for (const int piece : {1, 2, 3, 7, 1000}) {
        SCOPED_TRACE(piece);
        RequestSizeGuard guard;
        const QByteArray stream = fine + fine + large;
        RequestSizeGuard::Verdict last = RequestSizeGuard::Verdict::Fine;
        qsizetype refusedAt = -1;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            last = guard.feed(stream.mid(at, piece));
            // Keeps the start of the first refused piece. The stream is 164 bytes long and ends
            // with the third head, so with pieces of 7 the refusal may come only in the piece
            // starting at 161, as 161 + 7 reaches the end and 154 + 7 does not.
            if (last != RequestSizeGuard::Verdict::Fine && refusedAt < 0) refusedAt = at;
        }
        EXPECT_EQ(last, RequestSizeGuard::Verdict::TooLarge);
        // Not before the third request's head was complete.
        EXPECT_GE(refusedAt + piece, stream.size());
    }
    // A body that holds what looks like a head is a body, not a request.
    RequestSizeGuard guard;
    // These 31 bytes contain a blank line and a length far over the limit. Read as a head, they
    // would be refused.
    const QByteArray body = "x\r\n\r\nContent-Length: 999999\r\n\r\n";
    EXPECT_EQ(guard.feed("POST / HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body),
              RequestSizeGuard::Verdict::Fine);
    // Goes to the same guard: without a Content-Length there is no body, and the request is read
    // properly only if the 31 bytes before it were skipped exactly.
    EXPECT_EQ(guard.feed("GET / HTTP/1.1\r\n\r\n"), RequestSizeGuard::Verdict::Fine);
}

}  // namespace
}  // namespace syllabeat::remote::test
