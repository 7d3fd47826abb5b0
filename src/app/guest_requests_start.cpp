/*
 * Starts guest requests on the night and reports the outcome: an empty string means success, and
 * only then is the guests' link read and printed.
 */
#include "guest_requests_start.h"

#include "night/night.h"

namespace syllabeat::app {

bool startGuestRequests(night::Night& night, int port, std::ostream& out, std::ostream& err) {
    const QString failure = night.startGuestRequests(port);
    if (!failure.isEmpty()) {
        err << "syllabeat: " << failure.toStdString() << " The program goes on without guests' requests.\n";
        err.flush();
        return false;
    }
    out << "Guest requests: " << night.guestLink().toStdString() << '\n';
    out.flush();
    return true;
}

}  // namespace syllabeat::app
