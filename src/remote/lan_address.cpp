/*
 * Takes the first usable IPv4 address in the order Qt lists the interfaces, so on a machine with
 * several networks that order decides which one is shown.
 */
#include "remote/lan_address.h"

#include <QNetworkInterface>

namespace syllabeat::remote {

QString lanAddress() {
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            // IPv6 entries are passed over, and an interface without an IPv4 one leaves the search
            // to the next.
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
                return address.toString();
            }
        }
    }
    return QStringLiteral("127.0.0.1");
}

}  // namespace syllabeat::remote
