#pragma once
// What the guests' page and scripts may ask, and the answers: the page itself, the search, the
// queue as it will play, a song request and taking one's own request back. Every call needs
// the night's code (t=CODE or Authorization: Bearer CODE); a song request may be made ten
// times a minute from one address, other calls only against floods. The answers never hold a
// file's path. No sockets here: guest_server.cpp hands each request in and writes the answer.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>

#include "library/library.h"
#include "library/queue.h"
#include "remote/rate_limiter.h"

namespace syllabeat::remote {

struct GuestRequest {
    QByteArray method;         // GET, POST, DELETE, ...
    QByteArray path;           // as sent, percent-encoded
    QByteArray query;          // after '?', percent-encoded
    QByteArray authorization;  // the Authorization header
    QByteArray requestSecret;  // the X-Request-Secret header: proves a request is one's own
    QByteArray body;
    QString address;  // the guest's
    std::int64_t nowMs = 0;
};

struct GuestResponse {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    bool changedQueue = false;  // the host's windows should show the queue again
};

constexpr int kRequestsPerMinute = 10;
constexpr int kCallsPerTenSeconds = 600;  // far above what typing makes, far below a flood
constexpr int kSearchResults = 50;

class GuestApi {
public:
    GuestApi(library::Library& library, library::Queue& queue, QByteArray token);

    GuestResponse answer(const GuestRequest& request);

    void setToken(QByteArray token) { m_token = std::move(token); }
    const QByteArray& token() const { return m_token; }
    // A blocked singer's requests are refused; names are compared as the queue compares them.
    void blockSinger(const QString& name);

private:
    bool admitted(const GuestRequest& request) const;
    GuestResponse page(const QString& resource, const QByteArray& contentType) const;
    GuestResponse search(const GuestRequest& request);
    GuestResponse queueInOrder();
    GuestResponse addRequest(const GuestRequest& request);
    GuestResponse ownRequest(const GuestRequest& request, std::int64_t entryId);

    library::Library& m_library;
    library::Queue& m_queue;
    QByteArray m_token;
    QSet<QString> m_blocked;                    // folded names
    QHash<std::int64_t, QByteArray> m_secrets;  // entry id to the secret its guest was given
    RateLimiter m_requestLimit{kRequestsPerMinute, 60'000};
    RateLimiter m_callLimit{kCallsPerTenSeconds, 10'000};
};

}  // namespace syllabeat::remote
