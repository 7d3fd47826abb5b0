/*
 * Follows one connection's byte stream as heads and bodies in turn. feed() gathers a head up to
 * its blank line, readHead() takes the body's length from it, and feed() then counts those bytes
 * off, without keeping them, before it gathers the next head. What is kept between calls lets a
 * request be cut anywhere.
 */
#include "remote/request_size_guard.h"

#include <QList>
#include <algorithm>

namespace syllabeat::remote {

RequestSizeGuard::Verdict RequestSizeGuard::feed(const QByteArray& bytes) {
    qsizetype at = 0;
    while (m_verdict == Verdict::Fine && at < bytes.size()) {
        if (m_bodyLeft > 0) {
            const qsizetype take = std::min<qsizetype>(m_bodyLeft, bytes.size() - at);
            m_bodyLeft -= take;
            at += take;
            continue;
        }
        // The end mark may straddle two reads: look for it in what is kept plus the new bytes.
        const qsizetype before = m_head.size();
        m_head += bytes.mid(at);
        const qsizetype split = m_head.indexOf("\r\n\r\n", std::max<qsizetype>(0, before - 3));
        if (split < 0) {
            if (m_head.size() > kMaxHeadBytes) m_verdict = Verdict::TooLarge;
            return m_verdict;
        }
        // split counts from the start of m_head, whose first bytes came with earlier calls: with
        // 10 bytes kept and the mark at 8, only 2 of the new bytes belong to this head.
        at += split + 4 - before;
        m_head.truncate(split + 4);
        m_verdict = readHead();
        m_head.clear();
    }
    return m_verdict;
}

RequestSizeGuard::Verdict RequestSizeGuard::readHead() {
    if (m_head.size() > kMaxHeadBytes) return Verdict::TooLarge;
    m_bodyLeft = 0;
    const QList<QByteArray> lines = m_head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding") return Verdict::LengthRequired;
        if (name == "content-length") {
            bool ok = false;
            const qlonglong length = value.toLongLong(&ok);
            if (!ok || length < 0) return Verdict::LengthRequired;
            if (length > kMaxBodyBytes) return Verdict::TooLarge;
            m_bodyLeft = length;
        }
    }
    return Verdict::Fine;
}

}  // namespace syllabeat::remote
