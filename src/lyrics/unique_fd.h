#pragma once
// Internal: a POSIX file descriptor that closes itself.

#include <string>

namespace syllabeat::lyrics {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    ~UniqueFd();

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release();
    // Closes now and reports the result (close can fail on some file systems).
    bool close();

private:
    int m_fd = -1;
};

// strerror text of an errno value, thread-safe.
std::string errnoText(int error);

}  // namespace syllabeat::lyrics
