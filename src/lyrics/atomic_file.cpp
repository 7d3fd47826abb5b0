#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "unique_fd.h"

namespace syllabeat::lyrics {

namespace {

constexpr int kMaxLinkDepth = 40;  // as the kernel's own limit

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string LeafOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t CurrentUmask()
{
    // The only portable way to read the mask is to set it; we put it back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void SyncFolder(const std::string& folder)
{
    // Makes the rename itself durable. Some file systems refuse fsync on a folder; the new
    // file is in place either way, so this is best effort.
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid() && ::fsync(dir.get()) != 0) {
        // refused: the rename stands all the same
    }
}

AtomicWriteResult Failure(AtomicWriteResult::Failed failed, std::string message, std::size_t written = 0)
{
    return AtomicWriteResult{failed, written, std::move(message)};
}

}  // namespace

std::string FinalTarget(const std::string& path)
{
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
        current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
    }
    return current;
}

AtomicWriteResult ReplaceFileAtomically(const std::string& target, const std::string& bytes, bool sync)
{
    using Failed = AtomicWriteResult::Failed;
    const std::string folder = FolderOf(target);

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        return Failure(Failed::Open, "Cannot write \"" + target + "\": it is a folder.");
    }
    // A file its owner made read-only stays protected, as it would be without the rename.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        return Failure(Failed::Open, "Cannot write \"" + target + "\": " + ErrnoText(errno) + ".");
    }

    std::string temp = folder + "/." + LeafOf(target) + ".XXXXXX";
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid()) {
        return Failure(Failed::Open,
                       "Cannot create a file in the folder \"" + folder + "\": " + ErrnoText(errno) + ".");
    }
    const auto discard = [&temp] { ::unlink(temp.c_str()); };

    // mkstemp makes the file 0600; give it the mode a plain save would have given it. File
    // systems without modes (FAT) refuse, which does not stop the save.
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (::fchmod(fd.get(), mode) != 0) {
        // kept as mkstemp made it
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
            const std::string why = put < 0 ? ErrnoText(errno) : std::string("nothing was written");
            discard();
            return Failure(Failed::Write, "Cannot write \"" + target + "\": " + why + ".", written);
        }
        written += static_cast<std::size_t>(put);
    }
    if (sync && ::fsync(fd.get()) != 0) {
        const std::string why = ErrnoText(errno);
        discard();
        return Failure(Failed::Close, "Cannot save \"" + target + "\" to the disk: " + why + ".", written);
    }
    if (!fd.close()) {
        const std::string why = ErrnoText(errno);
        discard();
        return Failure(Failed::Close, "Cannot close \"" + target + "\": " + why + ".", written);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string why = ErrnoText(errno);
        discard();
        return Failure(Failed::Close, "Cannot replace \"" + target + "\": " + why + ".", written);
    }
    if (sync) {
        SyncFolder(folder);
    }
    return AtomicWriteResult{Failed::Nothing, written, {}};
}

}  // namespace syllabeat::lyrics
