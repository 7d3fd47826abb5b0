#pragma once
// --remote=PORT: guests' requests turned on from the command line. The one line phones need
// goes to standard output at once; a port that cannot be had is said on standard error and
// the program goes on without guests' requests (the library window can try another port).

#include <ostream>

namespace syllabeat::night {
class Night;
}

namespace syllabeat::app {

// True when the server listens.
bool startGuestRequests(night::Night& night, int port, std::ostream& out, std::ostream& err);

}  // namespace syllabeat::app
