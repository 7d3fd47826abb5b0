#pragma once
// Runs a stretch of a test as the user nobody, so that folder and file permissions apply
// to it even when the test runs as root (root may write anywhere). Only the effective ids
// change, and they are put back when the guard goes; for another user nothing changes.

#include <sys/types.h>
#include <unistd.h>

namespace syllabeat::testing {

class UnprivilegedUser {
public:
    static constexpr uid_t kNobody = 65534;

    UnprivilegedUser() {
        if (::geteuid() != 0) return;
        m_wasRoot = true;
        m_dropped = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    }
    ~UnprivilegedUser() {
        if (!m_wasRoot) return;
        // The user first: only root may take the group back.
        if (::seteuid(0) != 0 || ::setegid(0) != 0) ::_exit(90);
    }
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

    // False when root could not become nobody; the test must then fail, not pass as root.
    bool ok() const { return !m_wasRoot || m_dropped; }

private:
    bool m_wasRoot = false;
    bool m_dropped = false;
};

}  // namespace syllabeat::testing
