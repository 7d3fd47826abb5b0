#include "remote/access_token.h"

#include <QRandomGenerator>
#include <array>

namespace syllabeat::remote {

QByteArray newAccessToken() {
    std::array<quint32, 4> bits{};
    QRandomGenerator::system()->fillRange(bits.data(), bits.size());
    return QByteArray(reinterpret_cast<const char*>(bits.data()), sizeof(bits)).toHex();
}

bool sameToken(const QByteArray& presented, const QByteArray& expected) {
    if (expected.isEmpty()) return false;
    // Every byte of the expected token is looked at whatever the presented one holds.
    unsigned char difference = presented.size() == expected.size() ? 0 : 1;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const char got = i < presented.size() ? presented[i] : 0;
        difference |= static_cast<unsigned char>(got ^ expected[i]);
    }
    return difference == 0;
}

}  // namespace syllabeat::remote
