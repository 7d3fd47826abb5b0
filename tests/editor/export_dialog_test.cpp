// The real save-file dialog as Export lyrics… asks it: each format's name preset beside the
// audio file, the name following the type the user picks, and the pick coming back with the
// chosen name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "editor/lyrics_transfer.h"
#include "ui/file_dialogs.h"

namespace syllabeat::testing {
namespace {

TEST(ExportDialog, PresetsTheNameOfTheChosenTypeAndReturnsTheChoice) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ui::SaveFileRequest request;
    request.title = QStringLiteral("Export lyrics");
    request.filter = editor::exportFilter();
    request.fileNames = editor::exportFileNames(dir.filePath(QStringLiteral("song.mp3")), QString());

    QString presetFirst;
    QString presetAfterPick;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (!name || !types) {
            dialog->reject();
            FAIL() << "the dialog's name box or type list is missing";
        }
        presetFirst = name->text();
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);  // enhanced LRC → line LRC
        QTest::keyClick(types, Qt::Key_Down);  // → UltraStar
        presetAfterPick = name->text();
        static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    });
    ui::QtFileDialogs dialogs;
    const ui::SaveFileChoice choice = dialogs.getSaveFileName(nullptr, request);

    ASSERT_TRUE(seen);
    EXPECT_EQ(presetFirst, QStringLiteral("song.lrc"));
    EXPECT_EQ(presetAfterPick, QStringLiteral("song.txt"));
    EXPECT_EQ(choice.path, dir.filePath(QStringLiteral("song.txt")));
    EXPECT_EQ(choice.filter, 2);
}

TEST(ExportDialog, CancelReturnsNoName) {
    QTemporaryDir dir;
    ui::SaveFileRequest request;
    request.filter = editor::exportFilter();
    request.fileNames = editor::exportFileNames(dir.filePath(QStringLiteral("song.mp3")), QString());
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) static_cast<QDialog*>(dialog)->reject();
    });
    ui::QtFileDialogs dialogs;
    const ui::SaveFileChoice choice = dialogs.getSaveFileName(nullptr, request);
    EXPECT_TRUE(choice.path.isEmpty());
    EXPECT_EQ(choice.filter, -1);
}

}  // namespace
}  // namespace syllabeat::testing
