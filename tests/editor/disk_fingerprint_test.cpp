// DiskFingerprint: what the editor read of a lyrics file against what lies on disk at a save.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "editor/disk_fingerprint.h"

namespace syllabeat::testing {
namespace {

using editor::DiskChange;
using editor::DiskFingerprint;

// Takes a fingerprint of song.sbt in a temporary folder, changes the folder, and checks what
// changeAt says of the path a save would write. Folder supplies the file operations and removes
// its directory when it goes. The answers expected are None when no file lies at the path or it is
// as it was taken, Changed when the file taken is no longer the same, and Unread when a file lies
// there whose content was not taken.
class Folder {
public:
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    // A failed ASSERT ends only this helper, not the test that called it; the failure is still
    // recorded.
    void write(const char* name, const std::string& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
        ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }
    std::filesystem::file_time_type modified(const char* name) const {
        return std::filesystem::last_write_time(QFile::encodeName(path(name)).toStdString());
    }
    void setModified(const char* name, std::filesystem::file_time_type when) const {
        std::filesystem::last_write_time(QFile::encodeName(path(name)).toStdString(), when);
    }

private:
    QTemporaryDir m_dir;
};

// Each case takes the fingerprint, runs meanwhile, then asks about checked. A removed file expects
// None, as a save would overwrite nothing.
TEST(DiskFingerprint, TellsAChangedOrUnreadFileFromOneAsItWasRead) {
    const struct {
        const char* name;
        // When false, take still runs, on a path with no file.
        bool existsWhenTaken;
        std::function<void(const Folder&)> meanwhile;
        const char* checked;  // the file Save & Exit would write
        DiskChange expected;
    } cases[] = {
        {"untouched", true, [](const Folder&) {}, "song.sbt", DiskChange::None},
        {"rewritten, same size and time", true,
         [](const Folder& f) {
             const auto when = f.modified("song.sbt");
             // The literal is split because a hex escape takes in all the hex digits that follow:
             // unsplit, \x112005 would be read as one character. 2005 for 2004 keeps the length at
             // 12 bytes.
             f.write("song.sbt",
                     "MP3Sun\x11"
                     "2005\x11");
             // Must follow the write, which sets a new time. With size and time both as before,
             // the change has to be noticed by something else.
             f.setModified("song.sbt", when);
         },
         "song.sbt", DiskChange::Changed},
        {"touched, same bytes", true,
         [](const Folder& f) { f.setModified("song.sbt", f.modified("song.sbt") + std::chrono::seconds(2)); },
         "song.sbt", DiskChange::Changed},
        {"a syllable added", true,
         [](const Folder& f) {
             f.write("song.sbt",
                     "MP3Sun\x11"
                     "2004\x11"
                     "la\x11");
         },
         "song.sbt", DiskChange::Changed},
        {"replaced by another file", true,
         [](const Folder& f) {
             f.write("other.sbt", "MP3Moon\x11");
             // QFile::rename does not overwrite an existing file, so the old one has to go first.
             ASSERT_TRUE(QFile::remove(f.path("song.sbt")));
             ASSERT_TRUE(QFile::rename(f.path("other.sbt"), f.path("song.sbt")));
         },
         "song.sbt", DiskChange::Changed},
        {"removed", true, [](const Folder& f) { ASSERT_TRUE(QFile::remove(f.path("song.sbt"))); }, "song.sbt",
         DiskChange::None},
        {"absent, then made", false, [](const Folder& f) { f.write("song.sbt", "MP3Sun\x11"); }, "song.sbt",
         DiskChange::Unread},
        {"absent and still absent", false, [](const Folder&) {}, "song.sbt", DiskChange::None},
        {"another file than the one read", true, [](const Folder& f) { f.write("other.sbt", "MP3Moon\x11"); },
         "other.sbt", DiskChange::Unread},
        {"another file that does not exist", true, [](const Folder&) {}, "other.sbt", DiskChange::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that no file left by one, such as other.sbt, is found by
        // the next.
        const Folder folder;
        if (c.existsWhenTaken)
            folder.write("song.sbt",
                         "MP3Sun\x11"
                         "2004\x11");
        DiskFingerprint read;
        read.take(folder.path("song.sbt"));
        c.meanwhile(folder);
        EXPECT_EQ(read.changeAt(folder.path(c.checked)), c.expected);
    }
}

// A fingerprint that never took a file has nothing to compare with, so an existing file is Unread
// and not Changed.
TEST(DiskFingerprint, NothingTakenMakesEveryExistingFileUnread) {
    const Folder folder;
    folder.write("song.sbt", "MP3Sun\x11");
    const DiskFingerprint nothing;
    EXPECT_EQ(nothing.changeAt(folder.path("song.sbt")), DiskChange::Unread);
    EXPECT_EQ(nothing.changeAt(folder.path("absent.sbt")), DiskChange::None);
}

TEST(DiskFingerprint, TakenAgainAfterAWriteTheNewFileIsAsRead) {
    const Folder folder;
    folder.write("song.sbt", "MP3Sun\x11");
    DiskFingerprint read;
    read.take(folder.path("song.sbt"));
    folder.write("song.sbt", "MP3Sun, saved\x11");
    // Shows that the write was noticed; without this, the None at the end would not prove that the
    // second take did anything. The new content is 14 bytes against 7, so the result does not hang
    // on the clock's resolution.
    ASSERT_EQ(read.changeAt(folder.path("song.sbt")), DiskChange::Changed);
    read.take(folder.path("song.sbt"));
    EXPECT_EQ(read.changeAt(folder.path("song.sbt")), DiskChange::None);
}

}  // namespace
}  // namespace syllabeat::testing
