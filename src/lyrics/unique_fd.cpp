#include "unique_fd.h"

#include <unistd.h>

#include <cstring>
#include <utility>

namespace syllabeat::lyrics {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() { close(); }

int UniqueFd::release() { return std::exchange(m_fd, -1); }

bool UniqueFd::close() {
    if (m_fd < 0) {
        return true;
    }
    // Linux frees the descriptor even when close reports an error; never retry it.
    return ::close(std::exchange(m_fd, -1)) == 0;
}

std::string errnoText(int error) {
    char buffer[256];
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return text != nullptr ? std::string(text) : std::string("error ") + std::to_string(error);
}

}  // namespace syllabeat::lyrics
