// Import lyrics… of a karaoke MIDI whose text is not UTF-8: the editor asks which encoding
// the lyrics are in, shows the first line read in the one chosen, and imports in it; Cancel
// imports nothing. A UTF-8 file is imported without the question. The same when the editor
// opens on such a MIDI file and offers its lyrics.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "editor/encoding_dialog.h"
#include "editor_fixture.h"

namespace syllabeat::testing {
namespace {

std::string fixture(const char* name) {
    QFile file(QStringLiteral(SYLLABEAT_FIXTURES "/interchange/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

// "さ" (82 B3 in Shift-JIS) read as Windows-1252.
const QString kSaAs1252 = QString::fromUtf8("\xE2\x80\x9A\xC2\xB3");

void expectTexts(const EditorFixture& editor, const std::vector<std::string>& texts) {
    ASSERT_EQ(editor.entries().size(), static_cast<int>(texts.size())) << editor.entries().join('|').toStdString();
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(editor.textOf(static_cast<int>(i) + 1), texts[i]) << i;
}

// Answers the encoding question when it comes: `answer` works the dialog as a user does
// and says whether to press OK. Returns whether it was asked.
std::shared_ptr<bool> answerEncoding(std::function<bool(editor::EncodingDialog&)> answer) {
    const auto asked = std::make_shared<bool>(false);
    QTimer::singleShot(0, [asked, answer = std::move(answer)] {
        auto* dialog = qobject_cast<editor::EncodingDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *asked = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const bool ok = answer(*dialog);
        QTest::mouseClick(
            dialog->findChild<QDialogButtonBox*>()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
            Qt::LeftButton);
    });
    return asked;
}

class EditorMidiEncoding : public ::testing::Test {
protected:
    EditorMidiEncoding() : window(editor.open(editor.path(QStringLiteral("song.mp3")))) {}

    void importFile(const char* fixtureName, const QString& as) {
        editor.writeFile(as, fixture(fixtureName));
        editor.dialogs.queue(editor.path(as));
        window.findChild<QAction*>(QStringLiteral("actImportLyrics"))->trigger();
    }

    EditorFixture editor;
    editor::EditorWindow& window;
};

TEST_F(EditorMidiEncoding, ReadsTheLyricsInTheEncodingChosenWithTheKeyboard) {
    const auto asked = answerEncoding([](editor::EncodingDialog& dialog) {
        EXPECT_EQ(dialog.cboEncoding->accessibleName(), QStringLiteral("Encoding of the lyrics"));
        EXPECT_EQ(QApplication::focusWidget(), dialog.cboEncoding);
        EXPECT_EQ(dialog.cboEncoding->currentText(), QStringLiteral("Windows-1252 (Western)"));
        EXPECT_EQ(dialog.lblPreview->text(), kSaAs1252 + QString::fromUtf8("\xE2\x80\x9A\xC2\xAD\xE2\x80\x9A\xC3\xA7"));
        QTest::keyClick(dialog.cboEncoding, Qt::Key_Down);  // Shift-JIS
        EXPECT_EQ(dialog.cboEncoding->currentText(), QStringLiteral("Shift-JIS (Japanese)"));
        EXPECT_EQ(dialog.lblPreview->text(), QStringLiteral("さくら"));
        return true;
    });
    importFile("kar_shift_jis.kar", QStringLiteral("old.kar"));
    EXPECT_TRUE(*asked) << "no encoding question";
    expectTexts(editor, {"さ", "く", "ら\r\n", "さ", "く", "ら\r\n"});
    EXPECT_EQ(window.txtSongname->text(), QStringLiteral("さくら"));
}

TEST_F(EditorMidiEncoding, KeepsWindows1252WhenThatIsChosen) {
    const auto asked = answerEncoding([](editor::EncodingDialog&) { return true; });
    importFile("kar_windows_1251.kar", QStringLiteral("old.kar"));
    EXPECT_TRUE(*asked) << "no encoding question";
    ASSERT_EQ(window.lstSylls->count(), 5);
    EXPECT_EQ(editor.textOf(1), "\xC3\x8A\xC3\xA0");  // "Êà", where Windows-1251 reads "Ка"
}

TEST_F(EditorMidiEncoding, CancelImportsNothing) {
    const auto asked = answerEncoding([](editor::EncodingDialog& dialog) {
        QTest::keyClick(dialog.cboEncoding, Qt::Key_Down);
        return false;
    });
    importFile("kar_shift_jis.kar", QStringLiteral("old.kar"));
    EXPECT_TRUE(*asked) << "no encoding question";
    EXPECT_EQ(window.lstSylls->count(), 0);
}

TEST_F(EditorMidiEncoding, Utf8LyricsAreImportedWithoutTheQuestion) {
    importFile("midi_utf8_outside_code_page.mid", QStringLiteral("new.mid"));
    // An encoding question would still be open (exec() returns only when it is answered).
    EXPECT_EQ(qobject_cast<editor::EncodingDialog*>(QApplication::activeModalWidget()), nullptr);
    expectTexts(editor, {"Café ", "日\r\n"});
}

// The editor opened on a karaoke MIDI in Windows-1251 offers its lyrics after the question.
TEST(EditorMidiEncodingOffer, AsksTheEncodingBeforeOfferingTheImport) {
    EditorFixture editor;
    editor.writeFile(QStringLiteral("song.kar"), fixture("kar_windows_1251.kar"));
    editor.boxes.queue(ui::MessageAnswer::Yes);
    const auto asked = answerEncoding([](editor::EncodingDialog& dialog) {
        for (int i = 0; i < 2; ++i) QTest::keyClick(dialog.cboEncoding, Qt::Key_Down);
        EXPECT_EQ(dialog.cboEncoding->currentText(), QStringLiteral("Windows-1251 (Cyrillic)"));
        EXPECT_EQ(dialog.lblPreview->text(), QStringLiteral("Калинка"));
        return true;
    });
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.kar")));
    EXPECT_TRUE(*asked) << "no encoding question";
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_TRUE(editor.boxes.asked()[0].detail.contains(QLatin1String("read as CP1251")))
        << editor.boxes.asked()[0].detail.toStdString();
    expectTexts(editor, {"Ка", "лин", "ка\r\n", "мо", "я\r\n"});
    EXPECT_EQ(window.lstSylls->item(0)->text().left(2), QStringLiteral("Ка"));
}

}  // namespace
}  // namespace syllabeat::testing
