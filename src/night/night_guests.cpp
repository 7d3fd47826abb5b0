// The night's part in guests' requests: the server that phones reach, its code shown as a QR
// code in full screen and the library window, and the host's say over what guests ask for.
#include <QImage>

#include "night.h"
#include "night_settings.h"
#include "player/full_screen_window.h"
#include "player/player_window.h"
#include "remote/guest_server.h"
#include "remote/lan_address.h"
#include "remote/qr_code.h"

namespace syllabeat::night {

namespace {

// Repeated here because the one in night.cpp sits in an unnamed namespace and can't be reached
// from outside it.
template <typename T>
QString failureOf(const lyrics::Result<T>& result) {
    return result.ok() ? QString() : QString::fromStdString(result.error());
}

}  // namespace

// The server is made at the first start and kept through later stops, so its signal is connected
// once. It works on the database by path, not through m_queue, and its changes reach the night by
// that signal. The port must lie within 1 to 65535, as the cast keeps only the low 16 bits.
QString Night::startGuestRequests(int port) {
    if (!m_queue) return m_openFailure;
    if (!m_guests) {
        m_guests = std::make_unique<remote::GuestServer>(m_databasePath);
        connect(m_guests.get(), &remote::GuestServer::queueChanged, this, &Night::queueWasChanged);
    }
    const QString failure = m_guests->start(static_cast<quint16>(port));
    // Only a port that worked is remembered. The blocked names are handed over at each successful
    // start, since some may have been blocked before the server existed.
    if (failure.isEmpty()) {
        storeGuestPort(port);
        for (const QString& name : m_blockedSingers) m_guests->blockSinger(name);
    }
    guestCodeChanged();
    return failure;
}

// Returns early when nothing runs, so the destructor can call it at any time without a needless
// signal.
void Night::stopGuestRequests() {
    if (!m_guests || !m_guests->isRunning()) return;
    m_guests->stop();
    guestCodeChanged();
}

bool Night::guestRequestsOn() const { return m_guests && m_guests->isRunning(); }

// Asks for the network address at each call, while the QR image is drawn only in
// guestCodeChanged() and keeps the address found then.
QString Night::guestLink() const { return guestRequestsOn() ? m_guests->link(remote::lanAddress()) : QString(); }

// The new code must be made before the redraw, or the image would still carry the old link.
void Night::newGuestCode() {
    if (!guestRequestsOn()) return;
    m_guests->newCode();
    guestCodeChanged();
}

// Names are trimmed and compared without case: after " Anna ", a call with "ANNA" changes nothing.
// The list is filled even while no server exists, and startGuestRequests() passes it on later.
void Night::blockSinger(const QString& name) {
    const QString shown = name.trimmed();
    if (shown.isEmpty() || m_blockedSingers.contains(shown, Qt::CaseInsensitive)) return;
    m_blockedSingers << shown;
    if (m_guests) m_guests->blockSinger(shown);
}

bool Night::approvalRequired() {
    if (!m_queue) return false;
    const lyrics::Result<bool> required = m_queue->approvalRequired();
    return required.ok() && required.value();
}

QString Night::setApprovalRequired(bool required) {
    if (!m_queue) return m_openFailure;
    return failureOf(m_queue->setApprovalRequired(required));
}

std::vector<library::QueueEntry> Night::awaitingApproval() {
    if (!m_queue) return {};
    lyrics::Result<std::vector<library::QueueEntry>> waiting = m_queue->awaitingApproval();
    return waiting.ok() ? std::move(waiting.value()) : std::vector<library::QueueEntry>{};
}

// The queue is announced as changed even if approving failed, so the lists are read again; a
// countdown in progress then shows whichever entry is now first.
QString Night::acceptRequest(std::int64_t entryId) {
    if (!m_queue) return m_openFailure;
    const QString failure = failureOf(m_queue->approve(entryId));
    queueWasChanged();
    return failure;
}

QString Night::refuseRequest(std::int64_t entryId) {
    if (!m_queue) return m_openFailure;
    const QString failure = failureOf(m_queue->refuse(entryId));
    queueWasChanged();
    return failure;
}

// With requests off the null image takes the code out of full screen. The signal comes last, so
// that a listener calling guestCode() gets the new image.
void Night::guestCodeChanged() {
    m_guestCode = guestRequestsOn() ? remote::qrCodeImage(guestLink()) : QImage();
    m_player.fullScreen().setGuestCode(m_guestCode);
    emit guestRequestsChanged();
}

}  // namespace syllabeat::night
