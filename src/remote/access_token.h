#pragma once
// The code a guest's phone shows to get in: 128 random bits from the operating system, written
// as 32 hexadecimal digits, new at every start and at "New code". Compared in constant time, so
// that how long a refusal takes says nothing about how much of a guess was right.

#include <QByteArray>

namespace syllabeat::remote {

QByteArray newAccessToken();

// True when presented equals expected; the time taken depends only on their lengths.
bool sameToken(const QByteArray& presented, const QByteArray& expected);

}  // namespace syllabeat::remote
