// Snapping in the edit dialog, on the real dialog over a song with tones at known times: the
// waveform's ticks stand at the likely starts the reading found, and S or the Snap button move
// the time to one in reach, between the neighbours, as the slider would.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <optional>

#include "editor/syllable_dialog.h"
#include "editor_fixture.h"
#include "onset_song.h"
#include "ui/waveform_view.h"

namespace syllabeat::testing {
namespace {

using editor::SyllableDialog;

class EditDialogSnap : public ::testing::Test {
protected:
    // The editor on the tone song, its three syllables timed before, edited, after.
    editor::EditorWindow& openSong(const char* before, const char* edited, const char* after) {
        const QString audio = editor.path(QStringLiteral("song.wav"));
        if (!QFile::exists(audio)) {
            EXPECT_TRUE(writeOnsetSong(audio));
        }
        editor.writeFile(QStringLiteral("song.sbt"), lyricsBytes("WAV", "Song", "2026", "Band", "Me",
                                                                 {{"one", before}, {"two", edited}, {"three", after}}));
        editor::EditorWindow& window = editor.open(audio);
        EXPECT_EQ(window.lstSylls->count(), 3);
        return window;
    }
    std::unique_ptr<SyllableDialog> openOnMiddle() {
        editor.window().lstSylls->setCurrentRow(1);
        auto dialog = std::make_unique<SyllableDialog>(editor.window());
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }
    EditorFixture editor;
};

TEST_F(EditDialogSnap, TicksStandAtTheOnsetsInTheSpan) {
    openSong("1000", "1400", "2000");
    const std::unique_ptr<SyllableDialog> dialog = openOnMiddle();
    ui::WaveformView& view = *dialog->waveform;
    EXPECT_FALSE(dialog->cmdSnap->isEnabled());  // the onsets are not found yet
    const std::shared_ptr<const std::vector<double>> onsets = foundOnsets(editor.window());
    ASSERT_TRUE(onsets);
    ASSERT_EQ(onsets->size(), kToneStartsS.size()) << ::testing::PrintToString(*onsets);
    EXPECT_TRUE(dialog->cmdSnap->isEnabled());

    // The span is 0.5 s to 2.5 s: every tone but the last.
    std::vector<int> expected;
    for (std::size_t i = 0; i + 1 < onsets->size(); ++i) {
        expected.push_back(static_cast<int>(std::lround(view.xAtTime((*onsets)[i]))));
    }
    EXPECT_EQ(view.onsetColumns(), expected);
    // Drawn at the bottom edge, in a colour of their own.
    const QImage drawn = view.grab().toImage();
    const int bottom = view.height() - 2;
    const QColor background = drawn.pixelColor(view.width() - 2, bottom);
    for (const int x : expected) EXPECT_NE(drawn.pixelColor(x, bottom), background) << "tick at " << x;
    EXPECT_EQ(drawn.pixelColor(expected[0], 1), drawn.pixelColor(expected[0] + 3, 1));  // a tick, not a line

    // A narrower span shows fewer.
    view.setSpan(1.2, 1.5);
    EXPECT_EQ(view.onsetColumns().size(), 2u);
}

struct SnapRow {
    const char* name;
    const char* before;
    const char* edited;
    const char* after;
    std::optional<int> onset;  // the index of the onset it snaps to; nothing: the time stays
};

const SnapRow kSnaps[] = {
    {"the onset in reach", "1000", "1230", "2000", 1},
    {"of two in reach, the one before the syllable after", "1000", "1400", "1450", 1},
    {"of two in reach, the one after the syllable before", "1320", "1370", "2000", 2},
    {"none within 120 ms", "1000", "1800", "2100", std::nullopt},
    {"an onset later than the time", "1000", "2150", "2900", 3},
};

TEST_F(EditDialogSnap, SAndTheButtonMoveTheTimeToTheOnsetInReach) {
    for (const SnapRow& row : kSnaps) {
        for (const bool byButton : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (byButton ? ", the button" : ", S"));
            openSong(row.before, row.edited, row.after);
            // Opened at once, as a user would: the dialog becomes the active window.
            std::unique_ptr<SyllableDialog> dialog = openOnMiddle();
            const std::shared_ptr<const std::vector<double>> onsets = foundOnsets(editor.window());
            ASSERT_TRUE(onsets);
            ASSERT_EQ(onsets->size(), kToneStartsS.size());
            if (byButton) {
                QTest::mouseClick(dialog->cmdSnap, Qt::LeftButton);
            } else {
                dialog->slider->setFocus();
                QTest::keyClick(dialog->slider, Qt::Key_S);
            }
            const int expected = row.onset ? static_cast<int>(std::floor((*onsets)[*row.onset] * 1000.0))
                                           : QString::fromLatin1(row.edited).toInt();
            EXPECT_EQ(dialog->slider->value(), expected);
            EXPECT_EQ(dialog->txtSyllTime->text(), QString::number(expected));
            EXPECT_EQ(dialog->lblSyllTime->text(), QString::number(expected) + QStringLiteral(" ms"));
            ASSERT_TRUE(dialog->waveform->editedTime());
            EXPECT_DOUBLE_EQ(*dialog->waveform->editedTime(), expected / 1000.0);
            dialog->cmdCancel->click();
            dialog.reset();  // before the window that owns it
            editor.close();
        }
    }
}

TEST_F(EditDialogSnap, SInATextBoxIsTypedAndTheAccessKeySnaps) {
    openSong("1000", "1540", "2000");
    const std::unique_ptr<SyllableDialog> dialog = openOnMiddle();
    const std::shared_ptr<const std::vector<double>> onsets = foundOnsets(editor.window());
    ASSERT_TRUE(onsets);
    ASSERT_EQ(onsets->size(), kToneStartsS.size());
    dialog->txtSyllText->setFocus();
    QTest::keyClick(dialog->txtSyllText, Qt::Key_End);
    QTest::keyClick(dialog->txtSyllText, Qt::Key_S);
    EXPECT_EQ(dialog->txtSyllText->text(), QStringLiteral("twos"));
    EXPECT_EQ(dialog->slider->value(), 1540);
    EXPECT_EQ(dialog->cmdSnap->text(), QStringLiteral("&Snap"));
    QTest::keyClick(dialog->txtSyllText, Qt::Key_S, Qt::AltModifier);
    const int expected = static_cast<int>(std::floor((*onsets)[2] * 1000.0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->slider->value() == expected; }, 5000));
    EXPECT_TRUE(dialog->cmdSnap->toolTip().contains(QLatin1String("S:")));
}

// The last syllable, and one whose next syllable has no time yet: the song's end bounds the
// time. Opened by a double-click in the list as soon as the editor is open, moved by the
// user's keys, a click on the waveform or S, and written back by OK.
TEST_F(EditDialogSnap, TheTimeBeforeNoTimedSyllableMovesUpToTheSongsEnd) {
    const struct {
        const char* name;
        const char* after;  // the third syllable's time; "": not timed, and the second is edited
        const char* move;
    } cases[] = {
        {"the last syllable, End on the slider", "2150", "end"},
        {"the last syllable, a click on the waveform", "2150", "click"},
        {"the last syllable, S", "2150", "snap"},
        {"before an untimed syllable, End on the slider", "", "end"},
        {"before an untimed syllable, a click on the waveform", "", "click"},
        {"before an untimed syllable, S", "", "snap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool last = *c.after != '\0';
        // The edited syllable stands at 2150 ms, 50 ms before the tone at 2.20 s.
        editor::EditorWindow& window = last ? openSong("1000", "1500", c.after) : openSong("1000", "2150", c.after);
        const int row = last ? 2 : 1;
        std::optional<int> expected;
        bool changed = false;
        // The list handles the double-click first; the editor opens the dialog after it, and
        // the dialog's own loop runs this.
        const QRect item = window.lstSylls->visualItemRect(window.lstSylls->item(row));
        QTest::mouseDClick(window.lstSylls->viewport(), Qt::LeftButton, {}, item.center());
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SyllableDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the double-click opened no dialog";
                expected = 0;
                return;
            }
            const std::shared_ptr<const std::vector<double>> onsets = foundOnsets(window);
            if (!onsets || onsets->size() != kToneStartsS.size()) {
                ADD_FAILURE() << "no onsets";
                expected = 0;
                dialog->cmdCancel->click();
                return;
            }
            const std::string move = c.move;
            if (move == "end") {
                dialog->slider->setFocus();
                QTest::keyClick(dialog->slider, Qt::Key_End);
                expected = 4000;  // the song is four seconds long
            } else if (move == "click") {
                ui::WaveformView& view = *dialog->waveform;
                const int x = static_cast<int>(std::lround(view.xAtTime(2.6)));
                QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(x, view.height() / 2));
                expected = static_cast<int>(std::lround(view.timeAtX(x) * 1000.0));
            } else {
                dialog->slider->setFocus();
                QTest::keyClick(dialog->slider, Qt::Key_S);
                expected = static_cast<int>(std::floor((*onsets)[3] * 1000.0));
            }
            changed = dialog->slider->value() == *expected;
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return expected.has_value(); }, 40000));
        EXPECT_TRUE(changed);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return qobject_cast<SyllableDialog*>(QApplication::activeModalWidget()) == nullptr; }, 5000));
        ASSERT_GT(*expected, 2150);
        EXPECT_EQ(editor.entries().value(row).section(QLatin1Char('\t'), 2),
                  QString::number(*expected) + QStringLiteral(" ms"));
        EXPECT_EQ(lyrics::AsText(editor.timeOf(row + 1)), std::to_string(*expected));
        editor.close();
    }
}

}  // namespace
}  // namespace syllabeat::testing
