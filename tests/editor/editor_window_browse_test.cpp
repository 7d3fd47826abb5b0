// Browse: the audio types its dialog offers, the folder it opens in, and the names it takes.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "editor_fixture.h"
#include "ui/file_dialogs.h"

namespace syllabeat::testing {
namespace {

using ui::MessageIcon;

class EditorBrowse : public ::testing::Test {
protected:
    EditorBrowse() : window(editor.open()) {}

    // Browses with the dialog answering chosen; true when the file box took it.
    bool browseTakes(const QString& chosen) {
        window.txtFile->setText(QStringLiteral("/before.mp3"));
        editor.boxes.clear();
        editor.dialogs.queue(chosen);
        window.cmdBrowse->click();
        return window.txtFile->text() == chosen;
    }
    const ui::OpenFileRequest& lastRequest() const { return editor.dialogs.asked().back(); }

    EditorFixture editor;
    editor::EditorWindow& window;
};

TEST_F(EditorBrowse, OffersEverySupportedAudioTypeWithAllOfThemFirst) {
    window.cmdBrowse->click();  // cancelled
    const ui::OpenFileRequest& request = lastRequest();
    EXPECT_EQ(request.title, QStringLiteral("Select associated Audio file..."));
    EXPECT_EQ(request.defaultExtension, QStringLiteral("mp3"));
    const QStringList parts = request.filter.split(QLatin1Char('|'));
    ASSERT_EQ(parts.size() % 2, 0);
    QStringList descriptions;
    for (qsizetype i = 0; i < parts.size(); i += 2) descriptions << parts[i].section(QStringLiteral(" ("), 0, 0);
    EXPECT_EQ(descriptions,
              (QStringList{QStringLiteral("All supported audio"), QStringLiteral("MPEG Audio Layer 3"),
                           QStringLiteral("Windows Media Audio"), QStringLiteral("RIFF Waveform"),
                           QStringLiteral("MIDI and karaoke MIDI"), QStringLiteral("Audio Interchange File Format"),
                           QStringLiteral("Sun / NeXT audio")}));
    // The first choice holds every pattern of the others, and nothing else.
    QStringList others;
    for (qsizetype i = 3; i < parts.size(); i += 2) others << parts[i].split(QLatin1Char(';'));
    EXPECT_EQ(parts[1].split(QLatin1Char(';')), others);
    EXPECT_EQ(others, (QStringList{QStringLiteral("*.MP3"), QStringLiteral("*.WMA"), QStringLiteral("*.WAV"),
                                   QStringLiteral("*.MID"), QStringLiteral("*.KAR"), QStringLiteral("*.AIF"),
                                   QStringLiteral("*.AU")}));
}

TEST_F(EditorBrowse, TakesExactlyTheTypesItsFilterOffersInAnyCase) {
    window.cmdBrowse->click();  // cancelled; only the filter is wanted
    const QStringList parts = lastRequest().filter.split(QLatin1Char('|'));
    for (const QString& pattern : parts[1].split(QLatin1Char(';'))) {
        const QString extension = pattern.mid(1);  // ".MP3"
        for (const QString& name :
             {QStringLiteral("/m/song") + extension, QStringLiteral("/m/song") + extension.toLower()}) {
            EXPECT_TRUE(browseTakes(name)) << name.toStdString();
            EXPECT_TRUE(editor.boxes.asked().empty()) << name.toStdString();
        }
    }
}

TEST_F(EditorBrowse, RefusesNamesTheFilterDoesNotOffer) {
    const char* const refused[] = {"/m/songmp3",      "/m/song.mp4",  "/m/song.ogg", "/m/song.aiff",
                                   "/m/song.mp3.bak", "/m/song.flac", "/m/.mp3",     "/m.mp3/song"};
    for (const char* name : refused) {
        EXPECT_FALSE(browseTakes(QString::fromLatin1(name))) << name;
        EXPECT_EQ(window.txtFile->text(), QStringLiteral("/before.mp3")) << name;
        ASSERT_EQ(editor.boxes.asked().size(), 1u) << name;
        EXPECT_EQ(editor.boxes.asked()[0].title, QStringLiteral("Error"));
        EXPECT_EQ(editor.boxes.asked()[0].text, QStringLiteral("This file type is not supported."));
        EXPECT_EQ(editor.boxes.asked()[0].icon, MessageIcon::Exclamation);
    }
}

TEST_F(EditorBrowse, OpensInTheFolderOfTheFileBoxsFileWhenItExists) {
    const struct {
        QString fileBox;
        QString folder;
    } cases[] = {
        {editor.path(QStringLiteral("song.mp3")), editor.path(QString())},  // the file need not exist
        {editor.path(QStringLiteral("gone/song.mp3")), QString()},          // its folder must
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        window.txtFile->setText(c.fileBox);
        window.cmdBrowse->click();  // cancelled
        EXPECT_EQ(QDir(lastRequest().directory), QDir(c.folder)) << c.fileBox.toStdString();
        EXPECT_EQ(lastRequest().directory.isEmpty(), c.folder.isEmpty()) << c.fileBox.toStdString();
        EXPECT_EQ(window.txtFile->text(), c.fileBox);
    }
}

}  // namespace
}  // namespace syllabeat::testing
