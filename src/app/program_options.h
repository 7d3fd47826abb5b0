#pragma once
// The command line: the options, the answers that go to the terminal instead of opening the
// player (--help, --version, a refused option), and where the file name begins.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace syllabeat::app {

// Exit status of a command line the program cannot follow.
inline constexpr int kUsageStatus = 2;

struct CommandLine {
    // Set when the program ends at once with this status: it has answered on `out`
    // (--help, --version) or said on `err` what it refused, followed by the usage.
    std::optional<int> exitStatus;
    std::optional<int> keySemitones;  // --key=N
    std::optional<int> speedTenths;   // --speed=R, as the speed slider's value (R × 10)
    // The file name's words are the arguments from this one on (joined by the player).
    std::size_t fileFrom = 0;
    std::optional<int> vocalsPercent;  // --vocals=PERCENT
    std::optional<int> remotePort;     // --remote=PORT: guests' requests on at this port
};

// Options come first. The file name begins at the first word that does not start with a
// dash, or after "--"; from there every word belongs to it, so a line without options is
// one file name, spaces and all, and a name starting with a dash is reached after "--".
CommandLine readCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace syllabeat::app
