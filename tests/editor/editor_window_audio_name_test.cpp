// The audio file's name and the lyrics file Save & Exit makes of it: the name typed into the
// file box must name an audio file the editor offers, or the file is not written.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "editor_fixture.h"

namespace syllabeat::testing {
namespace {

const std::string kSun = lyricsBytes("MP3", "Sun", "2005", "Band", "Me", {{"Hel", " 800 "}, {"lo", " 950 "}});

QStringList filesIn(const EditorFixture& editor) {
    return QDir(editor.path(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(EditorAudioName, TypingInTheEditorAsItOpensOnASongKeepsTheAudioName) {
    EditorFixture editor;
    editor.writeFile(QStringLiteral("song.sbt"), kSun);
    const QString audio = editor.path(QStringLiteral("song.mp3"));
    editor::EditorWindow& window = editor.open(audio);
    ASSERT_EQ(window.focusWidget(), window.txtFile);
    EXPECT_FALSE(window.txtFile->hasSelectedText());
    EXPECT_EQ(window.txtFile->cursorPosition(), audio.size());

    QTest::keyClicks(window.focusWidget(), QStringLiteral("My Song"));
    EXPECT_EQ(window.txtFile->text(), audio + QStringLiteral("My Song"));
}

TEST(EditorAudioName, ALyricsFileIsWrittenOnlyBesideAnOfferedAudioFileOrAsTheIndependentFile) {
    const struct {
        const char* typed;  // into the file box, after the folder
        bool independent;
        const char* written;  // the lyrics file made; nullptr: refused
        const char* wouldBe;  // for a refusal: the name the message gives
    } cases[] = {
        {"My Song", false, nullptr, "My Ssbt"},     {"My Song", true, nullptr, "My Ssbt"},
        {"song.flac", false, nullptr, "song.fsbt"}, {"song.flac", true, nullptr, "song.fsbt"},
        {"song.ogg", false, nullptr, "song.sbt"},   {"song.ogg", true, "song.sbt", nullptr},
        {"Song.MP3", false, "Song.sbt", nullptr},   {"song.kar", false, "song.sbt", nullptr},
        {"song.au", false, "songsbt", nullptr},     {"song.sbt", false, "song.sbt", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.independent ? ", independent" : ""));
        EditorFixture editor;
        editor::EditorWindow& window = editor.open();
        QTest::keyClicks(window.txtFile, editor.path(QLatin1String(c.typed)));
        QTest::keyClicks(window.txtSongname, QStringLiteral("Sun"));
        QTest::keyClicks(window.txtSyll, QStringLiteral("la"));
        QTest::mouseClick(window.cmdAdd, Qt::LeftButton);
        if (c.independent)
            QTest::mouseClick(window.chkIndep, Qt::LeftButton, {}, QPoint(6, window.chkIndep->height() / 2));
        ASSERT_EQ(window.chkIndep->isChecked(), c.independent);

        QTest::mouseClick(window.cmdSave, Qt::LeftButton);
        if (c.written) {
            EXPECT_TRUE(editor.boxes.asked().empty());
            EXPECT_EQ(filesIn(editor), QStringList{QLatin1String(c.written)});
            EXPECT_FALSE(window.isVisible());
            continue;
        }
        ASSERT_EQ(editor.boxes.asked().size(), 1u);
        const ui::MessageRequest& box = editor.boxes.asked()[0];
        EXPECT_EQ(box.title, QStringLiteral("Saving Error"));
        EXPECT_EQ(box.text,
                  QStringLiteral("\"%1\" is not an audio file the editor can time (MP3, WMA, WAV, MID, KAR, AIF or "
                                 "AU), so the lyrics would be saved as \"%2\". Nothing was saved; choose the song's "
                                 "audio file with the \"...\" button and save again.")
                      .arg(QLatin1String(c.typed), QLatin1String(c.wouldBe)));
        EXPECT_TRUE(box.detail.contains(editor.path(QLatin1String(c.wouldBe)))) << box.detail.toStdString();
        EXPECT_EQ(filesIn(editor), QStringList());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.txtFile->text(), editor.path(QLatin1String(c.typed)));
        EXPECT_EQ(window.txtSongname->text(), QStringLiteral("Sun"));
        EXPECT_EQ(editor.entries().size(), 1);
    }
}

}  // namespace
}  // namespace syllabeat::testing
