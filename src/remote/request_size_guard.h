#pragma once
// Watches the bytes arriving on one connection, request after request, and says when one is
// too big before the HTTP server reads it: Qt HTTP Server 6.4 keeps a whole body in memory and
// has no limit of its own. A request's head over kMaxHeadBytes, a Content-Length over
// kMaxBodyBytes, and a chunked body (whose size is not said up front) are refused.

#include <QByteArray>
#include <cstdint>

namespace syllabeat::remote {

constexpr std::int64_t kMaxBodyBytes = 64 * 1024;
constexpr std::int64_t kMaxHeadBytes = 16 * 1024;

class RequestSizeGuard {
public:
    enum class Verdict { Fine, TooLarge, LengthRequired };

    // The next bytes received, in order. Once it has said no it says so for ever.
    Verdict feed(const QByteArray& bytes);

private:
    Verdict readHead();

    Verdict m_verdict = Verdict::Fine;
    QByteArray m_head;            // the head of the request being received
    std::int64_t m_bodyLeft = 0;  // body bytes still to come before the next request's head
};

}  // namespace syllabeat::remote
