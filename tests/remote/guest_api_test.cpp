// The API's answers as a phone or a script sees them over a real socket: the search, the
// queue in play order, a request into the host's queue, taking one's own request back, the
// code changing, approval on and off, a blocked name, and a request that comes while the host
// moves an entry.

#include <QUrl>
#include <atomic>
#include <thread>

#include "tests/remote/guest_server_fixture.h"

namespace syllabeat::remote::test {
namespace {

// Drives the guests' server over HTTP and compares its answers with what the host's own queue
// object, m_queue, holds afterwards. Requests go in through ask() or call(), come back as a Reply,
// and the two helpers here turn its body into JSON. A body that does not parse gives an empty
// array or object, whose missing fields read as 0, false or empty text. Steps within a test build
// on each other: an id and secret from one answer are needed to read or delete that request later.
QJsonArray arrayOf(const Reply& reply) { return QJsonDocument::fromJson(reply.body).array(); }
QJsonObject objectOf(const Reply& reply) { return QJsonDocument::fromJson(reply.body).object(); }

class GuestApiAnswers : public GuestServerTest {};

TEST_F(GuestApiAnswers, SearchGivesIdsTitlesAndArtistsOnly) {
    struct Search {
        QByteArray query;
        QStringList titles;
    };
    // The queries go into the target unchanged, so they are percent-encoded by hand. "band%20be"
    // arrives as "band be", and since "band" is not in the title "Beta Song", the search has to
    // look beyond titles. An empty query expects an empty list, not the whole library.
    const std::vector<Search> searches = {
        {"alpha", {"Alpha Song"}},
        {"band%20be", {"Beta Song"}},
        {"unter", {"Ünter Wasser"}},  // accents ignored
        {"song", {"Alpha Song", "Beta Song", "Gamma Song"}},
        {"nothing%20like%20it", {}},
        {"", {}},
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(s.query.toStdString());
        const Reply reply = call(m_port, "GET", "/api/search?q=" + s.query, {}, bearer());
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.headers.value("content-type"), "application/json");
        QStringList titles;
        for (const QJsonValue& hit : arrayOf(reply)) {
            const QJsonObject song = hit.toObject();
            // keys() gives the names in sorted order, so this list must be alphabetical. The match
            // is exact: a field added to the answer fails here until it is allowed on purpose.
            EXPECT_EQ(song.keys(), (QStringList{"artist", "id", "title"}));
            EXPECT_GT(song.value("id").toInteger(), 0);
            titles << song.value("title").toString();
        }
        // The order of hits is not under test. Sorting removes it, so the expected titles above
        // must be written in sorted order.
        titles.sort();
        EXPECT_EQ(titles, s.titles);
    }
}

TEST_F(GuestApiAnswers, ARequestJoinsTheHostsQueueAndTheQueueShowsThePlayOrder) {
    library::QueueRequest host;
    host.songId = songId("Gamma");
    host.singer = "Host Singer";
    ASSERT_TRUE(m_queue->add(host).ok());

    // The spaces around the name must be gone by the time it is stored; the entry is compared with
    // plain "Anna" below.
    const Reply made = ask(songId("Alpha"), "  Anna  ");
    ASSERT_EQ(made.status, 201) << made.body.toStdString();
    const QJsonObject answer = objectOf(made);
    EXPECT_FALSE(answer.value("waiting").toBool());
    // Positions count from 1: the host's entry is first, so Anna's entries[1] is position 2.
    EXPECT_EQ(answer.value("position").toInt(), 2);
    EXPECT_EQ(answer.value("secret").toString().size(), 32);

    // The host's own connection sees it, with who asked.
    const std::vector<library::QueueEntry> entries = m_queue->list().value();
    // An ASSERT, because the lines below index into the vector and would read past its end if an
    // entry were missing.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].singer, "Anna");
    EXPECT_EQ(entries[1].requestedBy, "127.0.0.1");
    EXPECT_EQ(entries[0].requestedBy, library::kRequestedByHost);

    const Reply queue = call(m_port, "GET", "/api/queue", {}, bearer());
    ASSERT_EQ(queue.status, 200);
    const QJsonArray rows = arrayOf(queue);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject().value("singer").toString(), "Host Singer");
    EXPECT_EQ(rows[0].toObject().value("title").toString(), "Gamma Song");
    EXPECT_EQ(rows[1].toObject().value("singer").toString(), "Anna");
    EXPECT_EQ(rows[1].toObject().value("artist").toString(), "Band Alpha");
    // Guests see neither who requested an entry nor any secret; the exact list of keys guards
    // that.
    EXPECT_EQ(rows[1].toObject().keys(), (QStringList{"artist", "id", "singer", "title"}));
}

TEST_F(GuestApiAnswers, OnlyThePhoneThatAskedCanTakeItsRequestBack) {
    const QJsonObject anna = objectOf(ask(songId("Alpha"), "Anna"));
    const QJsonObject ben = objectOf(ask(songId("Beta"), "Ben"));
    const QByteArray annaPath = "/api/requests/" + QByteArray::number(anna.value("id").toInteger());
    const QByteArray annaSecret = "X-Request-Secret: " + anna.value("secret").toString().toLatin1() + "\r\n";
    const QByteArray benSecret = "X-Request-Secret: " + ben.value("secret").toString().toLatin1() + "\r\n";

    // Ben's secret is a real one but belongs to another request, so it must be checked against the
    // id in the path. The next call sends no secret at all, and the queue must be unchanged after
    // both.
    EXPECT_EQ(call(m_port, "DELETE", annaPath, {}, bearer() + benSecret).status, 403);
    EXPECT_EQ(call(m_port, "DELETE", annaPath, {}, bearer()).status, 403);
    EXPECT_EQ(hostOrder(), "Anna:Alpha Song Ben:Beta Song");
    const Reply state = call(m_port, "GET", annaPath, {}, bearer() + annaSecret);
    EXPECT_EQ(objectOf(state).value("state").toString(), "queued");

    EXPECT_EQ(call(m_port, "DELETE", annaPath, {}, bearer() + annaSecret).status, 204);
    EXPECT_EQ(hostOrder(), "Ben:Beta Song");
    // The right secret no longer helps once the entry is gone: a repeated delete gets 404, not a
    // second 204.
    EXPECT_EQ(call(m_port, "DELETE", annaPath, {}, bearer() + annaSecret).status, 404);
}

TEST_F(GuestApiAnswers, ANewCodeShutsOutTheOldOne) {
    const QByteArray old = code();
    EXPECT_EQ(old.size(), 32);
    EXPECT_EQ(call(m_port, "GET", "/api/queue?t=" + old).status, 200);
    m_server->newCode();
    EXPECT_NE(code(), old);
    EXPECT_EQ(call(m_port, "GET", "/api/queue?t=" + old).status, 403);
    // The header is written out here because it has to carry the old code. Both ways of sending a
    // code must stop working together.
    EXPECT_EQ(call(m_port, "GET", "/api/queue", {}, "Authorization: Bearer " + old + "\r\n").status, 403);
    EXPECT_EQ(call(m_port, "GET", "/api/queue?t=" + code()).status, 200);
    // The page carries the code it was opened with into its own files.
    const Reply page = call(m_port, "GET", "/?t=" + code());
    EXPECT_TRUE(page.body.contains("page.js?t=" + code()));
    EXPECT_TRUE(page.body.contains("Search songs"));
    EXPECT_EQ(page.headers.value("content-type"), "text/html; charset=utf-8");
    // A new start is a new code too.
    const QByteArray beforeRestart = code();
    // The server is started again without a stop. Port 0 lets the system pick a free port, so the
    // calls below ask the server for its port instead of using m_port.
    ASSERT_TRUE(m_server->start(0, QHostAddress::LocalHost).isEmpty());
    EXPECT_NE(code(), beforeRestart);
    EXPECT_EQ(call(m_server->port(), "GET", "/api/queue?t=" + beforeRestart).status, 403);
    EXPECT_TRUE(
        m_server->link("192.0.2.1").startsWith(QStringLiteral("http://192.0.2.1:%1/?t=").arg(m_server->port())));
}

TEST_F(GuestApiAnswers, WithApprovalOnARequestWaitsUntilTheHostAcceptsIt) {
    ASSERT_TRUE(m_queue->setApprovalRequired(true).ok());
    const Reply made = ask(songId("Alpha"), "Anna");
    ASSERT_EQ(made.status, 201);
    EXPECT_TRUE(objectOf(made).value("waiting").toBool());
    // While it waits, a request is missing from the guests' queue and shows up only in the host's
    // awaitingApproval().
    EXPECT_TRUE(arrayOf(call(m_port, "GET", "/api/queue", {}, bearer())).isEmpty());
    const std::vector<library::QueueEntry> waiting = m_queue->awaitingApproval().value();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].singer, "Anna");
    const QByteArray path = "/api/requests/" + QByteArray::number(objectOf(made).value("id").toInteger());
    const QByteArray secret = "X-Request-Secret: " + objectOf(made).value("secret").toString().toLatin1() + "\r\n";
    EXPECT_EQ(objectOf(call(m_port, "GET", path, {}, bearer() + secret)).value("state").toString(), "waiting");

    ASSERT_TRUE(m_queue->approve(waiting[0].id).ok());
    EXPECT_EQ(arrayOf(call(m_port, "GET", "/api/queue", {}, bearer())).size(), 1);

    // A waiting request can be taken back too; with approval off requests go straight in.
    const Reply second = ask(songId("Beta"), "Ben");
    const QByteArray secondPath = "/api/requests/" + QByteArray::number(objectOf(second).value("id").toInteger());
    const QByteArray secondSecret =
        "X-Request-Secret: " + objectOf(second).value("secret").toString().toLatin1() + "\r\n";
    // A waiting request is deleted by the same path and header as a queued one.
    EXPECT_EQ(call(m_port, "DELETE", secondPath, {}, bearer() + secondSecret).status, 204);
    EXPECT_TRUE(m_queue->awaitingApproval()->empty());
    ASSERT_TRUE(m_queue->setApprovalRequired(false).ok());
    EXPECT_FALSE(objectOf(ask(songId("Gamma"), "Cleo")).value("waiting").toBool());
    EXPECT_EQ(hostOrder(), "Anna:Alpha Song Cleo:Gamma Song");
}

TEST_F(GuestApiAnswers, ABlockedNameIsRefusedHoweverItIsWritten) {
    m_server->blockSinger("Troll");
    for (const QString& name : {QStringLiteral("Troll"), QStringLiteral("TROLL"), QStringLiteral("  troll ")}) {
        const Reply reply = ask(songId("Alpha"), name);
        EXPECT_EQ(reply.status, 403) << name.toStdString();
        EXPECT_TRUE(reply.body.contains("not taking requests from this name"));
    }
    // The whole name is compared, ignoring case and outer spaces, so a longer name that merely
    // begins with the blocked one gets in.
    EXPECT_EQ(ask(songId("Alpha"), "Trolley").status, 201);
    EXPECT_EQ(hostOrder(), "Trolley:Alpha Song");
}

TEST_F(GuestApiAnswers, ARequestThatComesWhileTheHostMovesAnEntryLosesNeither) {
    for (const char* singer : {"Anna", "Ben", "Cleo"}) {
        library::QueueRequest host;
        host.songId = songId("Gamma");
        host.singer = singer;
        ASSERT_TRUE(m_queue->add(host).ok());
    }
    const std::int64_t cleo = m_queue->list()->back().id;
    // Both are shared between the two threads, hence atomic. The host thread only counts its
    // failures, and the test checks the count after the join.
    std::atomic<bool> guestsDone{false};
    std::atomic<int> moveFailures{0};
    // The host drags Cleo to the top and back, again and again, on the window's connection.
    std::thread host([&] {
        // The thread opens its own library and queue on the same database instead of sharing
        // m_queue, so the moves and the guests' requests really compete for it.
        auto opened = library::Library::open(databasePath().toStdString());
        auto queue = library::Queue::open(opened.value().database());
        int to = 1;
        while (!guestsDone) {
            if (!queue.value().moveEntry(cleo, to).ok()) ++moveFailures;
            to = to == 1 ? 2 : 1;
        }
        // The loop may stop with Cleo at either 1 or 2. This last move, made after the guests are
        // done, fixes the end result that is checked below.
        if (!queue.value().moveEntry(cleo, 1).ok()) ++moveFailures;
    });
    for (int i = 0; i < 6; ++i) {
        // An EXPECT, because an ASSERT would return while the thread is still joinable, and
        // destroying it then ends the whole program.
        EXPECT_EQ(ask(songId("Alpha"), QStringLiteral("Guest %1").arg(i)).status, 201) << i;
    }
    // Must come before the join, or the host's loop would never end.
    guestsDone = true;
    host.join();
    EXPECT_EQ(moveFailures, 0);
    const std::vector<library::QueueEntry> entries = m_queue->list().value();
    // Three entries from the host and six from guests: a lost write on either side changes the
    // count.
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[0].singer, "Cleo");  // the host's last move stands
    int guests = 0;
    for (const auto& entry : entries) guests += entry.requestedBy == "127.0.0.1";
    EXPECT_EQ(guests, 6);
}

}  // namespace
}  // namespace syllabeat::remote::test
