// Replacing a file: a save killed at any moment leaves the whole old or the whole new file and
// no temporary files that pile up; the next save removes what a kill left, and nothing else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "lyrics/atomic_file.h"
#include "test_files.h"

namespace syllabeat::lyrics {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

std::string kindName(TempFileKind kind) { return kind == TempFileKind::Named ? "Named" : "UnnamedWhereSupported"; }

// Entries of the folder other than `name`.
std::size_t othersIn(const TempDir& dir, const std::string& name) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        count += entry.path().filename() != name ? 1 : 0;
    }
    return count;
}

class AtomicReplaceTest : public ::testing::TestWithParam<TempFileKind> {
protected:
    AtomicWriteResult replace(const std::string& target, const std::string& bytes) {
        return replaceFileAtomically(target, bytes, true, GetParam());
    }
    TempDir dir;
};

TEST_P(AtomicReplaceTest, WritesTheBytesAndLeavesOnlyTheTarget) {
    writeBytes(dir.file("song.sbt"), "old");
    const AtomicWriteResult result = replace(dir.file("song.sbt"), "new contents");
    ASSERT_EQ(result.failed, AtomicWriteResult::Failed::Nothing) << result.message;
    EXPECT_EQ(result.bytesWritten, 12u);
    EXPECT_EQ(readBytes(dir.file("song.sbt")), "new contents");
    EXPECT_EQ(dir.listing(), "song.sbt");
}

TEST_P(AtomicReplaceTest, KeepsAnExistingModeAndGivesANewFileTheUmasksMode) {
    writeBytes(dir.file("old.sbt"), "old");
    ASSERT_EQ(::chmod(dir.file("old.sbt").c_str(), 0604), 0);
    const mode_t previous = ::umask(027);
    const AtomicWriteResult old = replace(dir.file("old.sbt"), "a");
    const AtomicWriteResult made = replace(dir.file("new.sbt"), "b");
    ::umask(previous);
    ASSERT_EQ(old.failed, AtomicWriteResult::Failed::Nothing) << old.message;
    ASSERT_EQ(made.failed, AtomicWriteResult::Failed::Nothing) << made.message;
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("old.sbt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    ASSERT_EQ(::stat(dir.file("new.sbt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_P(AtomicReplaceTest, AMissingFolderIsReportedAndNothingIsMade) {
    const AtomicWriteResult result = replace(dir.file("no/song.sbt"), "new");
    EXPECT_EQ(result.failed, AtomicWriteResult::Failed::Open);
    EXPECT_NE(result.message.find("Cannot create a file in the folder \"" + dir.file("no") + "\""), std::string::npos)
        << result.message;
    EXPECT_EQ(dir.listing(), "");
}

TEST_P(AtomicReplaceTest, RemovesOnlyTheTemporaryFilesOfTheSameTarget) {
    const struct {
        const char* name;
        bool removed;
    } entries[] = {
        {".song.sbt.AbC123", true},                                // what a killed save of song.sbt leaves
        {".song.sbt.zz0099", true},   {".song.sbt.AbC12", false},  // five characters: not a temporary file's name
        {".song.sbt.AbC1234", false},                              // seven
        {".song.sbt.AbC12-", false},                               // not a letter or digit
        {".other.sbt.AbC123", false},                              // another file's
        {"song.sbt.AbC123", false},                                // not hidden
        {".song.sbt.bak", false},
    };
    for (const auto& entry : entries) {
        writeBytes(dir.file(entry.name), "someone's file");
    }
    std::filesystem::create_directory(dir.path() / ".song.sbt.Folder");  // only files are removed
    std::filesystem::create_symlink("song.sbt", dir.path() / ".song.sbt.Link00");

    const AtomicWriteResult result = replace(dir.file("song.sbt"), "new");
    ASSERT_EQ(result.failed, AtomicWriteResult::Failed::Nothing) << result.message;
    for (const auto& entry : entries) {
        EXPECT_EQ(std::filesystem::exists(dir.path() / entry.name), !entry.removed) << entry.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / ".song.sbt.Folder"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / ".song.sbt.Link00"));
    EXPECT_EQ(readBytes(dir.file("song.sbt")), "new");
}

// Versions big enough that a save with its fsync takes a while, each told apart by its bytes.
std::vector<std::string> largeVersions() {
    std::vector<std::string> versions;
    for (char fill : {'o', 'a', 'b', 'c'}) {
        versions.push_back(std::string(1, fill) + std::string(256 * 1024, fill) + "end");
    }
    return versions;
}

// Whether the folder's file system makes files without a name (O_TMPFILE); tmpfs and ext4
// do, some others do not, and the save then falls back to a named file.
bool unnamedFilesWorkIn(const TempDir& dir) {
    const int fd = ::open(dir.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    return fd >= 0 && ::close(fd) == 0;
}

// A file size limit stops the save in the middle of its write with SIGXFSZ, as surely as a
// kill at that moment would. A file without a name goes with the process; a named one stays
// until the next save.
TEST_P(AtomicReplaceTest, ASaveKilledInItsWriteLeavesTheOldFile) {
    const std::string target = dir.file("song.sbt");
    writeBytes(target, "old lyrics");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::prctl(PR_SET_DUMPABLE, 0);  // no core file
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
        replaceFileAtomically(target, std::string(256 * 1024, 'n'), true, GetParam());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(readBytes(target), "old lyrics");
    const bool unnamed = GetParam() == TempFileKind::UnnamedWhereSupported && unnamedFilesWorkIn(dir);
    EXPECT_EQ(othersIn(dir, "song.sbt"), unnamed ? 0u : 1u);
    ASSERT_EQ(replace(target, "new lyrics").failed, AtomicWriteResult::Failed::Nothing);
    EXPECT_EQ(dir.listing(), "song.sbt");
}

// 300 children save one version after another; each is killed at a random moment of its
// saves. After every kill the file is one whole version and at most one temporary file lies
// beside it (a kill between naming and renaming); the next save leaves the file alone.
TEST_P(AtomicReplaceTest, KilledSavesLeaveAWholeVersionAndNoPileOfTemporaryFiles) {
    const std::string target = dir.file("song.sbt");
    const std::vector<std::string> versions = largeVersions();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(replace(target, versions[0]).failed, AtomicWriteResult::Failed::Nothing);
    const auto saveUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();

    std::mt19937 random(7);
    std::uniform_int_distribution<long> delayUs(0, std::max<long>(saveUs * 3 / 2, 200));
    constexpr int kKills = 300;
    int torn = 0;
    std::size_t mostTemporaries = 0;
    for (int i = 0; i < kKills; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (std::size_t v = 1;; v = v % (versions.size() - 1) + 1) {
                replaceFileAtomically(target, versions[v], true, GetParam());
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        const std::string bytes = readBytes(target);
        torn += std::find(versions.begin(), versions.end(), bytes) == versions.end() ? 1 : 0;
        mostTemporaries = std::max(mostTemporaries, othersIn(dir, "song.sbt"));
    }
    EXPECT_EQ(torn, 0);
    EXPECT_LE(mostTemporaries, 1u);
    ASSERT_EQ(replace(target, versions[0]).failed, AtomicWriteResult::Failed::Nothing);
    EXPECT_EQ(dir.listing(), "song.sbt");
}

INSTANTIATE_TEST_SUITE_P(Kinds, AtomicReplaceTest,
                         ::testing::Values(TempFileKind::UnnamedWhereSupported, TempFileKind::Named),
                         [](const auto& param) { return kindName(param.param); });

}  // namespace
}  // namespace syllabeat::lyrics
