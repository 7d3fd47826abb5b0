#pragma once
// The built syllabeat-library run as a shell would run it: its words, what it reads, what it
// writes and its exit status.

#include <string>
#include <vector>

namespace syllabeat::librarytool::testing {

struct ProcessRun {
    int code = -1;  // the exit status; -1 when it did not exit by itself
    std::string out;
    std::string err;
};

// A run that hangs is killed after kToolSeconds and gives -1, so that the test fails instead
// of blocking.
constexpr unsigned kToolSeconds = 30;

std::string toolPath();
ProcessRun runTool(const std::vector<std::string>& args, const std::string& input = "");

// The program with its standard input and output on pipes, for a conversation with it.
class ToolSession {
public:
    explicit ToolSession(const std::vector<std::string>& args);
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;
    ~ToolSession();

    void send(const std::string& text);
    // What it wrote up to and including the next empty line; "" when it ended or wrote
    // nothing more within kToolSeconds.
    std::string readAnswer();
    // Closes its input and gives its exit status.
    int finish();

private:
    int m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_pending;
};

}  // namespace syllabeat::librarytool::testing
