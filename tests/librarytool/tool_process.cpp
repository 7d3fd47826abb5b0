/*
 * Runs the built command-line tool as a child process for the tests, in two ways. A one-shot run
 * passes input and collects output through files in a temporary folder; a session keeps pipes to a
 * live program, so that a test can send text, read one answer at a time and then finish. Both ways
 * bound the child with an alarm and turn its wait status into an exit code.
 */
#include "tool_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace syllabeat::librarytool::testing {

namespace {

// The words point into program and args, so both must stay alive and unchanged until execv; the
// closing null marks the end of the list.
std::vector<char*> argv(const std::vector<std::string>& args, std::string& program) {
    program = toolPath();
    std::vector<char*> words{program.data()};
    for (const std::string& a : args) words.push_back(const_cast<char*>(a.c_str()));
    words.push_back(nullptr);
    return words;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int statusOf(int pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string toolPath() { return std::string(SYLLABEAT_BINARY_DIR) + "/src/librarytool/syllabeat-library"; }

ProcessRun runTool(const std::vector<std::string>& args, const std::string& input) {
    char folder[] = "/tmp/syllabeat-library-run-XXXXXX";
    if (!mkdtemp(folder)) return {};
    const std::string base = folder;
    std::ofstream(base + "/in", std::ios::binary) << input;
    std::string program;
    std::vector<char*> words = argv(args, program);
    const pid_t pid = fork();
    if (pid == 0) {
        // With files instead of pipes, neither side has to wait for the other to read, however
        // long the input or output is.
        const int in = open((base + "/in").c_str(), O_RDONLY);
        const int out = open((base + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open((base + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        alarm(kToolSeconds);  // outlives exec: a hung run ends with SIGALRM
        execv(words[0], words.data());
        // Reached only when execv fails; _exit skips the exit handlers and buffers copied from the
        // test process.
        _exit(127);
    }
    ProcessRun run;
    run.code = statusOf(pid);
    run.out = readAll(base + "/out");
    run.err = readAll(base + "/err");
    for (const char* name : {"/in", "/out", "/err"}) std::remove((base + name).c_str());
    rmdir(folder);
    return run;
}

ToolSession::ToolSession(const std::vector<std::string>& args) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    std::string program;
    std::vector<char*> words = argv(args, program);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        // If the child kept the writing end of its own input, it would never see that input end.
        close(toChild[1]);
        close(fromChild[0]);
        alarm(kToolSeconds);
        execv(words[0], words.data());
        _exit(127);
    }
    close(toChild[0]);
    // Once this copy is closed, reading gives end of file when the child has ended.
    close(fromChild[1]);
    m_in = toChild[1];
    m_out = fromChild[0];
}

ToolSession::~ToolSession() {
    if (m_in >= 0) close(m_in);
    if (m_out >= 0) close(m_out);
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        statusOf(m_pid);
    }
}

void ToolSession::send(const std::string& text) {
    if (m_in >= 0 && write(m_in, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        close(m_in);
        m_in = -1;
    }
}

std::string ToolSession::readAnswer() {
    while (true) {
        // With "a\nb\n\nc" pending, end is 3 and length 5: the answer is "a\nb\n\n" and "c" waits
        // for the next call. A leading newline is an empty answer by itself.
        const std::size_t end = m_pending.find("\n\n");
        const bool startsEmpty = m_pending.starts_with("\n");
        if (startsEmpty || end != std::string::npos) {
            const std::size_t length = startsEmpty ? 1 : end + 2;
            std::string answer = m_pending.substr(0, length);
            m_pending.erase(0, length);
            return answer;
        }
        pollfd ready{m_out, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(kToolSeconds * 1000)) <= 0) return "";
        char buffer[4096];
        const ssize_t got = read(m_out, buffer, sizeof buffer);
        if (got <= 0) return "";
        m_pending.append(buffer, static_cast<std::size_t>(got));
    }
}

int ToolSession::finish() {
    if (m_in >= 0) close(m_in);
    m_in = -1;
    const int code = statusOf(m_pid);
    // The process is reaped, so the destructor must not signal its number, which may be in use
    // again.
    m_pid = -1;
    return code;
}

}  // namespace syllabeat::librarytool::testing
