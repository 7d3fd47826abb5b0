/*
 * Decides what each guest call gets: answer checks the code, then the call limit, and only then
 * matches the path and hands over to one method. Those methods read or change the shared library
 * and queue and give back a status with JSON, or a page file with the code filled in. addRequest
 * and ownRequest are joined by m_secrets: the first stores a secret for the new entry, the second
 * asks for it before it tells or removes anything. A response with changedQueue set lets the
 * server announce that the queue is different.
 */
#include "remote/guest_api.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <cmath>

#include "library/singer_name.h"
#include "remote/access_token.h"

namespace syllabeat::remote {

namespace {

GuestResponse json(int status, const QJsonDocument& document) {
    GuestResponse response;
    response.status = status;
    response.body = document.toJson(QJsonDocument::Compact);
    return response;
}

GuestResponse refusal(int status, const QString& sentence) {
    return json(status, QJsonDocument(QJsonObject{{"error", sentence}}));
}

QString said(const std::string& text) { return QString::fromStdString(text); }

// "/api/requests/12" gives 12; anything else (signs, spaces, leading zeros welcome) nothing.
std::int64_t entryIdIn(const QByteArray& path) {
    static const QByteArray prefix = "/api/requests/";
    if (!path.startsWith(prefix)) return 0;
    const QByteArray digits = path.mid(prefix.size());
    // Eighteen nines are below the largest signed 64-bit number, about 9.22e18, so toLongLong
    // cannot overflow. 0 stands for no id, which makes "/api/requests/0" an unknown address too.
    if (digits.isEmpty() || digits.size() > 18) return 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
    }
    return digits.toLongLong();
}

}  // namespace

GuestApi::GuestApi(library::Library& library, library::Queue& queue, QByteArray token)
    : m_library(library), m_queue(queue), m_token(std::move(token)) {}

void GuestApi::blockSinger(const QString& name) {
    // The folded form is kept because addRequest looks up the folded name; a name singerName turns
    // down is ignored. Requests already queued stay.
    const auto singer = library::singerName(name.toStdString());
    if (singer.ok()) m_blocked.insert(said(singer->folded));
}

bool GuestApi::admitted(const GuestRequest& request) const {
    static const QByteArray bearer = "Bearer ";
    // A wrong or absent header is no refusal yet: the code in the address is tried next. With an
    // empty m_token both fail, since sameToken refuses an empty expected value.
    if (request.authorization.startsWith(bearer) &&
        sameToken(request.authorization.mid(bearer.size()).trimmed(), m_token)) {
        return true;
    }
    const QUrlQuery query(QString::fromLatin1(request.query));
    return sameToken(query.queryItemValue("t", QUrl::FullyDecoded).toLatin1(), m_token);
}

GuestResponse GuestApi::answer(const GuestRequest& request) {
    if (!admitted(request)) {
        return refusal(403, "This page needs the code shown on the karaoke screen: scan it again.");
    }
    if (!m_callLimit.allow(request.address, request.nowMs)) {
        return refusal(429, "Too many calls from this phone: wait a few seconds.");
    }
    const QByteArray& path = request.path;
    const bool get = request.method == "GET";
    // Takes the answer as a function so that no search or file read happens for another method;
    // HEAD is refused as well.
    const auto onlyGet = [&](const auto& answerIt) -> GuestResponse {
        if (!get) return refusal(405, "This address only answers GET.");
        return answerIt();
    };
    if (path == "/" || path == "/index.html") {
        return onlyGet([&] { return page(":/remote/page/index.html", "text/html; charset=utf-8"); });
    }
    if (path == "/page.css") return onlyGet([&] { return page(":/remote/page/page.css", "text/css; charset=utf-8"); });
    if (path == "/page.js") {
        return onlyGet([&] { return page(":/remote/page/page.js", "text/javascript; charset=utf-8"); });
    }
    if (path == "/icon.svg") return onlyGet([&] { return page(":/remote/page/icon.svg", "image/svg+xml"); });
    if (path == "/api/search") return onlyGet([&] { return search(request); });
    if (path == "/api/queue") return onlyGet([&] { return queueInOrder(); });
    if (path == "/api/requests") {
        if (request.method != "POST") return refusal(405, "Send a song request with POST.");
        return addRequest(request);
    }
    if (const std::int64_t entryId = entryIdIn(path); entryId > 0) return ownRequest(request, entryId);
    return refusal(404, "There is nothing at this address.");
}

// m_token is filled in at each call, so a page loaded after setToken carries the new code.
GuestResponse GuestApi::page(const QString& resource, const QByteArray& contentType) const {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) return refusal(500, "The page is missing from the program.");
    GuestResponse response;
    response.contentType = contentType;
    // The page's own files need the code too; it is 32 hexadecimal digits, safe in any URL.
    response.body = file.readAll().replace("__CODE__", m_token);
    return response;
}

GuestResponse GuestApi::search(const GuestRequest& request) {
    // The query arrives percent-encoded, hence plain ASCII, and each value is decoded when it is
    // taken out: q=caf%C3%A9 searches for "café".
    const QUrlQuery query(QString::fromLatin1(request.query));
    const QString text = query.queryItemValue("q", QUrl::FullyDecoded);
    QJsonArray songs;
    if (!text.trimmed().isEmpty()) {
        auto hits = m_library.search(text.toStdString(), kSearchResults);
        if (!hits) return refusal(503, "The song library cannot be searched now: try again in a moment.");
        for (const auto& hit : hits.value()) {
            // Dropped after the search has been given its limit, so a guest may get fewer than
            // kSearchResults: 50 hits with 3 missing give 47 songs.
            if (hit.missing) continue;
            songs.append(QJsonObject{
                {"id", static_cast<double>(hit.id)}, {"title", said(hit.title)}, {"artist", said(hit.artist)}});
        }
    }
    return json(200, QJsonDocument(songs));
}

GuestResponse GuestApi::queueInOrder() {
    auto entries = m_queue.list();
    if (!entries) return refusal(503, "The queue cannot be read now: try again in a moment.");
    QJsonArray rows;
    for (const auto& entry : entries.value()) {
        // Only these fields go out; the guest's address, which addRequest passes to the queue as
        // requestedBy, is not among them.
        rows.append(QJsonObject{{"id", static_cast<double>(entry.id)},
                                {"singer", said(entry.singer)},
                                {"title", said(entry.title)},
                                {"artist", said(entry.artist)}});
    }
    return json(200, QJsonDocument(rows));
}

GuestResponse GuestApi::addRequest(const GuestRequest& request) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return refusal(400, "The request is not a JSON object.");
    }
    const QJsonObject object = document.object();
    const QJsonValue song = object.value("song");
    const QJsonValue singer = object.value("singer");
    if (!song.isDouble() || !singer.isString()) {
        return refusal(400, "A request needs \"song\" (a number) and \"singer\" (a name).");
    }
    const double songNumber = song.toDouble();
    // JSON numbers are read as doubles, exact for whole numbers up to 2^53, about 9.007e15, so up
    // to 9e15 the cast below loses nothing. 12.5 fails at floor, 0 and -3 at the lower bound.
    if (songNumber < 1 || songNumber > 9e15 || std::floor(songNumber) != songNumber) {
        return refusal(400, "\"song\" must be the id of a song from the search.");
    }
    const auto name = library::singerName(singer.toString().toStdString());
    if (!name) return refusal(400, said(name.error()));
    if (m_blocked.contains(said(name->folded))) {
        return refusal(403, "The host is not taking requests from this name.");
    }
    const auto songId = static_cast<std::int64_t>(songNumber);
    const auto record = m_library.song(songId);
    if (!record || record->missing) return refusal(404, "There is no such song in the library.");

    // Only requests the queue would take count: a typing slip does not use up a guest's turn.
    if (!m_requestLimit.allow(request.address, request.nowMs)) {
        return refusal(429, "That is ten requests in a minute from this phone: wait a minute and try again.");
    }

    library::QueueRequest queued;
    queued.songId = songId;
    queued.singer = name->shown;
    queued.requestedBy = request.address.toStdString();
    auto entry = m_queue.add(queued);
    if (!entry) return refusal(400, said(entry.error()));

    const QByteArray secret = newAccessToken();
    // The secret is kept only in this object and in the answer, so a guest whose page loses it, or
    // who asks a GuestApi created later, cannot take the request back.
    m_secrets.insert(entry->id, secret);
    GuestResponse response = json(201, QJsonDocument(QJsonObject{{"id", static_cast<double>(entry->id)},
                                                                 {"secret", QString::fromLatin1(secret)},
                                                                 {"waiting", !entry->approved},
                                                                 {"position", entry->position}}));
    response.changedQueue = true;
    return response;
}

// Serves GET and DELETE by one path: first the secret must match, then the entry's state is found
// from the queue's two lists, then it is told or the entry removed.
GuestResponse GuestApi::ownRequest(const GuestRequest& request, std::int64_t entryId) {
    const bool get = request.method == "GET";
    if (!get && request.method != "DELETE") return refusal(405, "A request can be looked at or taken back.");
    const auto secret = m_secrets.constFind(entryId);
    if (secret == m_secrets.constEnd()) return refusal(404, "There is no such request from this page.");
    if (!sameToken(request.requestSecret, *secret)) {
        return refusal(403, "Only the phone that sent a request can look at it or take it back.");
    }
    auto waiting = m_queue.awaitingApproval();
    auto queued = m_queue.list();
    if (!waiting || !queued) return refusal(503, "The queue cannot be read now: try again in a moment.");
    // An entry in neither list is gone. The waiting list is looked at last, so it decides if an
    // entry is in both.
    QString state = "gone";
    for (const auto& entry : queued.value()) {
        if (entry.id == entryId) state = "queued";
    }
    for (const auto& entry : waiting.value()) {
        if (entry.id == entryId) state = "waiting";
    }
    if (get) return json(200, QJsonDocument(QJsonObject{{"state", state}}));
    // Only a DELETE forgets the secret here; after it the same call stops at the lookup above. A
    // GET may go on asking and hears "gone" each time.
    if (state == "gone") {
        m_secrets.remove(entryId);
        return refusal(404, "That request has already been sung or taken off.");
    }
    // The state picks the queue's call: a waiting entry is refused, a queued one removed. If that
    // fails the secret stays, so the guest can try again.
    auto removed = state == "waiting" ? m_queue.refuse(entryId) : m_queue.removeEntry(entryId);
    if (!removed) return refusal(409, said(removed.error()));
    m_secrets.remove(entryId);
    GuestResponse response;
    response.status = 204;
    // A 204 has no body; with the type empty, HttpFront leaves the Content-Type header out.
    response.contentType.clear();
    response.changedQueue = true;
    return response;
}

}  // namespace syllabeat::remote
