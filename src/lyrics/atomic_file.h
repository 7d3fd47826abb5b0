#pragma once
// Internal: replacing a file's contents so that a failure at any point, a kill included,
// leaves the old file as it was and no temporary file behind.

#include <cstddef>
#include <string>

namespace syllabeat::lyrics {

struct AtomicWriteResult {
    enum class Failed { Nothing, Open, Write, Close };
    Failed failed = Failed::Nothing;
    std::size_t bytesWritten = 0;  // for Failed::Write: how far the write got
    std::string message;           // UTF-8, for a user
};

// The file a save to `path` replaces: the path itself, or the end of its symlink chain
// (a dangling link included), so that a link stays a link.
std::string finalTarget(const std::string& path);

enum class TempFileKind {
    UnnamedWhereSupported,  // O_TMPFILE, named only just before the rename; else Named
    Named,                  // mkostemp's ".name.XXXXXX" from the start: the fallback, which tests pick
};

// Writes `bytes` to a temporary file beside `target`, syncs it when asked, gives it the name
// ".name.XXXXXX" and renames it over `target`. A process killed before the name is given
// leaves nothing; the short moment between naming and renaming can leave the named file,
// which the next save of `target` removes (with any others of exactly that form). The new
// file keeps the mode (and, where allowed, the owner) of an existing target; a new file gets
// 0666 less the umask.
AtomicWriteResult replaceFileAtomically(const std::string& target, const std::string& bytes, bool sync,
                                        TempFileKind kind = TempFileKind::UnnamedWhereSupported);

}  // namespace syllabeat::lyrics
