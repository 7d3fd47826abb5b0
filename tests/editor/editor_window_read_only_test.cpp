// A song in a folder we may read but not write: the editor shows its lyrics, and only Save &
// Exit says that the folder cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor_fixture.h"
#include "unprivileged_user.h"

namespace syllabeat::testing {
namespace {

// Opens a saved song from a folder that the process may no longer write to, and checks that
// opening it is silent while saving shows one error and leaves the disk as it was. The order of
// the setup matters: the lyrics file is written first, then the write permissions are taken away,
// and then the process becomes an unprivileged user, since root would pass over those permissions.
// The same bytes serve as the file's first contents and as what must still be there after the
// failed save.
const std::string kSun = lyricsBytes("MP3", "Sun", "2005", "Band", "Me", {{"Hel", " 800 "}, {"lo\r\n", " 950 "}});

// Makes the fixture's folder and its lyrics file read-only while it lives.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const EditorFixture& editor)
        : m_folder(editor.path(QString()).toStdString()),
          m_file(editor.path(QStringLiteral("song.sbt")).toStdString()) {
        // 0555 keeps the folder's search permission, so the lyrics file in it can still be opened.
        // If the first chmod fails the second is not tried, and ok stays false for the test to
        // assert on.
        ok = ::chmod(m_file.c_str(), 0444) == 0 && ::chmod(m_folder.c_str(), 0555) == 0;
    }
    // Only the folder gets its write permission back: deleting a file needs write permission on
    // its folder, not on the file.
    ~ReadOnlyFolder() { ::chmod(m_folder.c_str(), 0755); }
    bool ok = false;

private:
    std::string m_folder;
    std::string m_file;
};

TEST(EditorReadOnlyFolder, ShowsTheLyricsAndOnlySaveSaysTheFolderCannotBeWritten) {
    EditorFixture editor;
    editor.writeFile(QStringLiteral("song.sbt"), kSun);
    const ReadOnlyFolder readOnly(editor);
    ASSERT_TRUE(readOnly.ok);
    const UnprivilegedUser nobody;
    ASSERT_TRUE(nobody.ok()) << "cannot become the user nobody";
    // AT_EACCESS makes the check use the effective user, which is the one that counts when a file
    // is opened; without it the real user would be checked.
    ASSERT_NE(::faccessat(AT_FDCWD, editor.path(QString()).toLocal8Bit().constData(), W_OK, AT_EACCESS), 0)
        << "the folder is writable";

    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.sbt")));
    EXPECT_TRUE(editor.boxes.asked().empty());
    EXPECT_EQ(window.txtFile->text(), editor.path(QStringLiteral("song.mp3")));
    EXPECT_EQ(window.txtSongname->text(), QStringLiteral("Sun"));
    EXPECT_EQ(window.txtCYear->text(), QStringLiteral("2005"));
    EXPECT_EQ(window.txtAuthor->text(), QStringLiteral("Band"));
    EXPECT_EQ(window.txtWriter->text(), QStringLiteral("Me"));
    EXPECT_EQ(editor.entries(), (QStringList{QStringLiteral("Hel\t\t800 ms"), QStringLiteral("lo\r\n\t\t950 ms")}));

    window.cmdSave->click();
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    const ui::MessageRequest& box = editor.boxes.asked()[0];
    EXPECT_EQ(box.title, QStringLiteral("Saving Error"));
    EXPECT_EQ(box.icon, ui::MessageIcon::Critical);
    EXPECT_EQ(box.text, QStringLiteral("The folder \"%1\" cannot be written: permission denied. Name an audio file in "
                                       "a folder you may write to, or make this one writable.")
                            .arg(QDir(editor.path(QString())).absolutePath()));
    EXPECT_TRUE(box.detail.contains(QStringLiteral("Permission denied"), Qt::CaseInsensitive))
        << box.detail.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.lstSylls->count(), 2);
    EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), kSun);
    // Hidden files are listed too, so a temporary file left behind under a dot name would also
    // fail the test.
    EXPECT_EQ(QDir(editor.path(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("song.sbt")});
}

}  // namespace
}  // namespace syllabeat::testing
