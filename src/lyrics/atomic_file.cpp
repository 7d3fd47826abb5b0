#include "atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "unique_fd.h"

namespace syllabeat::lyrics {

namespace {

constexpr int kMaxLinkDepth = 40;  // as the kernel's own limit

// A temporary file is named ".<leaf>." and six letters or digits, as mkstemp names it.
constexpr std::size_t kTempSuffixLength = 6;
constexpr std::string_view kTempSuffixChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kTempNameTries = 100;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string leafOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t currentUmask() {
    // The only portable way to read the mask is to set it; we put it back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void syncFolder(const std::string& folder) {
    // Makes the rename itself durable. Some file systems refuse fsync on a folder; the new
    // file is in place either way, so this is best effort.
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid() && ::fsync(dir.get()) != 0) {
        // refused: the rename stands all the same
    }
}

AtomicWriteResult failure(AtomicWriteResult::Failed failed, std::string message, std::size_t written = 0) {
    return AtomicWriteResult{failed, written, std::move(message)};
}

AtomicWriteResult createFailure(const std::string& folder, int error) {
    return failure(AtomicWriteResult::Failed::Open,
                   "Cannot create a file in the folder \"" + folder + "\": " + errnoText(error) + ".");
}

std::string tempPrefix(const std::string& target) { return "." + leafOf(target) + "."; }

bool isTempNameFor(std::string_view name, std::string_view prefix) {
    return name.size() == prefix.size() + kTempSuffixLength && name.starts_with(prefix) &&
           name.substr(prefix.size()).find_first_not_of(kTempSuffixChars) == std::string_view::npos;
}

// A save killed after its temporary file got a name and before the rename leaves that file
// behind; the next save of the same target removes it, so such files never pile up. Only
// regular files with exactly the names our saves make are touched. (A save of the same file
// running at this moment in another process may lose its temporary file; it then fails
// and keeps the old file, as any failed save does.)
void removeLeftTempFiles(const std::string& folder, const std::string& prefix) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        return;  // creating the temporary file will say what is wrong with the folder
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!isTempNameFor(entry->d_name, prefix)) {
            continue;
        }
        struct stat st {};
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
        }
    }
}

std::string randomSuffix() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        // The kernel has no randomness yet (early boot): names that differ per call will do,
        // since a name already taken is tried again with another.
        static std::atomic<std::uint64_t> calls{0};
        bits = (static_cast<std::uint64_t>(::getpid()) << 40) ^
               static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^ calls++;
    }
    std::string suffix;
    for (std::size_t i = 0; i < kTempSuffixLength; ++i) {
        suffix.push_back(kTempSuffixChars[bits % kTempSuffixChars.size()]);
        bits /= kTempSuffixChars.size();
    }
    return suffix;
}

// File systems without unnamed files (O_TMPFILE) refuse with one of these; older kernels
// take the flag for O_DIRECTORY and refuse to open a folder for writing.
bool unnamedFilesUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Gives the unnamed file `fd` a temporary name beside the target: through /proc, or, where
// /proc is not mounted, through AT_EMPTY_PATH (allowed to privileged processes only). The
// name, or "" with errno set.
std::string nameUnnamedFile(int fd, const std::string& prefixPath) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int tries = 0; tries < kTempNameTries; ++tries) {
        std::string name = prefixPath + randomSuffix();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return name;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
            return name;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

}  // namespace

std::string finalTarget(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;
        }
        std::string link(4096, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) {
            return current;
        }
        link.resize(static_cast<std::size_t>(length));
        current = link.front() == '/' ? link : folderOf(current) + "/" + link;
    }
    return current;
}

AtomicWriteResult replaceFileAtomically(const std::string& target, const std::string& bytes, bool sync,
                                        TempFileKind kind) {
    using Failed = AtomicWriteResult::Failed;
    const std::string folder = folderOf(target);

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        return failure(Failed::Open, "Cannot write \"" + target + "\": it is a folder.");
    }
    // A file its owner made read-only stays protected, as it would be without the rename.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        return failure(Failed::Open, "Cannot write \"" + target + "\": " + errnoText(errno) + ".");
    }

    const std::string prefix = tempPrefix(target);
    removeLeftTempFiles(folder, prefix);

    // The new contents go into a file without a name, which a kill at any moment takes away
    // with the process; it is named only once it is whole and synced, just before the rename.
    UniqueFd fd;
    if (kind == TempFileKind::UnnamedWhereSupported) {
        fd = UniqueFd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (!fd.valid() && !unnamedFilesUnsupported(errno)) {
            return createFailure(folder, errno);
        }
    }
    const bool unnamed = fd.valid();
    std::string temp;
    if (!unnamed) {
        temp = folder + "/" + prefix + "XXXXXX";
        fd = UniqueFd(::mkostemp(temp.data(), O_CLOEXEC));
        if (!fd.valid()) {
            return createFailure(folder, errno);
        }
    }
    const auto discard = [&temp] {
        if (!temp.empty()) {
            ::unlink(temp.c_str());
        }
    };

    // Both kinds of file start as 0600; give it the mode a plain save would have given it.
    // File systems without modes (FAT) refuse, which does not stop the save.
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(fd.get(), mode) != 0) {
        // kept as it was made
    }
    if (exists && ::fchown(fd.get(), existing.st_uid, existing.st_gid) != 0) {
        // only root may give a file away; the saver then owns the new file
    }

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            const std::string why = put < 0 ? errnoText(errno) : std::string("nothing was written");
            discard();
            return failure(Failed::Write, "Cannot write \"" + target + "\": " + why + ".", written);
        }
        written += static_cast<std::size_t>(put);
    }
    if (sync && ::fsync(fd.get()) != 0) {
        const std::string why = errnoText(errno);
        discard();
        return failure(Failed::Close, "Cannot save \"" + target + "\" to the disk: " + why + ".", written);
    }
    if (unnamed) {
        temp = nameUnnamedFile(fd.get(), folder + "/" + prefix);
        if (temp.empty()) {
            // Linking is not allowed here (no /proc, no privilege): write a named file instead.
            fd.close();
            return replaceFileAtomically(target, bytes, sync, TempFileKind::Named);
        }
    }
    if (!fd.close()) {
        const std::string why = errnoText(errno);
        discard();
        return failure(Failed::Close, "Cannot close \"" + target + "\": " + why + ".", written);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string why = errnoText(errno);
        discard();
        return failure(Failed::Close, "Cannot replace \"" + target + "\": " + why + ".", written);
    }
    if (sync) {
        syncFolder(folder);
    }
    return AtomicWriteResult{Failed::Nothing, written, {}};
}

}  // namespace syllabeat::lyrics
