// The edit dialog's waveform on the real dialog: the song read in the background fills it
// in, its lines follow the time, a click or a drag sets the time as the slider does, and
// Space plays the syllable on the real engine (null output).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "editor/syllable_dialog.h"
#include "editor_fixture.h"
#include "media/audio_engine.h"
#include "ui/waveform_view.h"

namespace syllabeat::testing {
namespace {

using editor::SyllableDialog;

constexpr int kDeadlineMs = 20000;

class EditWaveform : public ::testing::Test {
protected:
    static media::EngineOptions nullOutput() {
        media::EngineOptions options;
        options.output = media::OutputKind::Null;
        return options;
    }
    EditWaveform() : engine(media::createAudioEngine(nullOutput())) { editor.windowPlayer = engine.get(); }
    ~EditWaveform() override { engine->stop(); }

    // The editor on a 3 s song whose lyrics time three syllables at 1, 1.5 and 2 s.
    editor::EditorWindow& openSong() {
        const QString audio = editor.path(QStringLiteral("song.wav"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(SYLLABEAT_FIXTURES "/media/pcm16.wav"), audio));
        editor.writeFile(
            QStringLiteral("song.sbt"),
            lyricsBytes("WAV", "Song", "2026", "Band", "Me", {{"one", "1000"}, {"two", "1500"}, {"three", "2000"}}));
        editor::EditorWindow& window = editor.open(audio);
        EXPECT_EQ(window.lstSylls->count(), 3);
        return window;
    }
    // Shown without running the event loop; the keys need it active.
    std::unique_ptr<SyllableDialog> openOn(int selected) {
        editor.window().lstSylls->setCurrentRow(selected);
        auto dialog = std::make_unique<SyllableDialog>(editor.window());
        dialog->show();
        return dialog;
    }
    static void activate(SyllableDialog& dialog) {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    static bool filledIn(const SyllableDialog& dialog) {
        return QTest::qWaitFor([&] { return dialog.waveform->hasEnvelope(); }, kDeadlineMs);
    }
    static QPoint at(const ui::WaveformView& view, double seconds) {
        return {static_cast<int>(std::lround(view.xAtTime(seconds))), view.height() / 2};
    }

    std::unique_ptr<media::MediaPlayer> engine;
    EditorFixture editor;
};

TEST_F(EditWaveform, SaysItIsReadingThenFillsIn) {
    openSong();
    // The reading's result comes through the event loop, which has not run yet.
    const std::unique_ptr<SyllableDialog> dialog = openOn(1);
    ui::WaveformView& view = *dialog->waveform;
    EXPECT_EQ(view.objectName(), QStringLiteral("waveform"));
    EXPECT_FALSE(view.accessibleName().isEmpty());
    EXPECT_TRUE(view.toolTip().contains(QLatin1String("Space")));
    EXPECT_TRUE(view.toolTip().contains(QLatin1String("Click")));
    EXPECT_FALSE(view.hasEnvelope());
    EXPECT_EQ(view.notice(), QStringLiteral("Reading the song's sound…"));
    ASSERT_TRUE(filledIn(*dialog));
    EXPECT_TRUE(view.notice().isEmpty());
}

// A song whose data was cut: the waveform shows what the file holds and says where it ends.
TEST_F(EditWaveform, ASongReadInPartShowsThePartAndSaysWhereItStops) {
    const QString audio = editor.path(QStringLiteral("song.wav"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SYLLABEAT_FIXTURES "/media/data_cut.wav"), audio));
    editor.writeFile(QStringLiteral("song.sbt"), lyricsBytes("WAV", "Song", "2026", "Band", "Me",
                                                             {{"one", "100"}, {"two", "200"}, {"three", "300"}}));
    editor.open(audio);
    const std::unique_ptr<SyllableDialog> dialog = openOn(1);
    ASSERT_TRUE(filledIn(*dialog));
    ui::WaveformView& view = *dialog->waveform;
    EXPECT_TRUE(view.notice().isEmpty());
    EXPECT_TRUE(view.caption().startsWith(QStringLiteral(
        "The song could not be read past 0:00.3; the waveform shows what was read (song.wav is cut short")))
        << view.caption().toStdString();
    // The caption is drawn over the envelope, at the top.
    const QImage drawn = view.grab().toImage();
    const QImage plain = [&] {
        view.setCaption({});
        return view.grab().toImage();
    }();
    EXPECT_NE(drawn.copy(0, 0, view.width(), view.height() / 4), plain.copy(0, 0, view.width(), view.height() / 4));
}

TEST_F(EditWaveform, WithoutASongItSaysWhyAndTheDialogWorks) {
    const struct {
        const char* name;
        const char* fileBox;  // in the test's folder; empty: none
        const char* says;
    } cases[] = {
        {"no audio file named", "", "No waveform: the editor's file box names no audio file that exists."},
        {"a file that does not exist", "gone.mp3",
         "No waveform: the editor's file box names no audio file that exists."},
        {"a file that is no song", "notes.txt", "is not an audio file this program can play."},
    };
    editor.writeFile(QStringLiteral("notes.txt"), "not a song\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor::EditorWindow& window = editor.open();
        window.txtFile->setText(*c.fileBox ? editor.path(QLatin1String(c.fileBox)) : QString());
        for (const char* s : {"one", "two"}) {
            window.txtSyll->setText(QLatin1String(s));
            window.cmdAdd->click();
        }
        const std::unique_ptr<SyllableDialog> dialog = openOn(0);
        activate(*dialog);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dialog->waveform->notice() != QStringLiteral("Reading the song's sound…"); }, kDeadlineMs));
        EXPECT_TRUE(dialog->waveform->notice().endsWith(QLatin1String(c.says)))
            << dialog->waveform->notice().toStdString();
        EXPECT_FALSE(dialog->waveform->hasEnvelope());
        // Space has nothing to play; the boxes still work.
        dialog->slider->setFocus();
        QTest::keyClick(dialog->slider, Qt::Key_Space);
        EXPECT_FALSE(dialog->isPlaying());
        dialog->txtSyllTime->setText(QStringLiteral("250"));
        EXPECT_EQ(dialog->lblSyllTime->text(), QStringLiteral("250 ms"));
    }
}

TEST_F(EditWaveform, ShowsTheNeighboursAndTheEditedLineFollowsTheTime) {
    openSong();
    const std::unique_ptr<SyllableDialog> dialog = openOn(1);
    const ui::WaveformView& view = *dialog->waveform;
    // From half a second before the syllable before to half a second after the one after.
    EXPECT_DOUBLE_EQ(view.spanStart(), 0.5);
    EXPECT_DOUBLE_EQ(view.spanEnd(), 2.5);
    EXPECT_DOUBLE_EQ(view.xAtTime(0.5), 0.0);
    EXPECT_DOUBLE_EQ(view.xAtTime(2.5), view.width());
    EXPECT_DOUBLE_EQ(view.xAtTime(1.5), view.width() / 2.0);
    for (const double x : {0.0, 17.0, view.width() / 3.0, static_cast<double>(view.width())})
        EXPECT_NEAR(view.xAtTime(view.timeAtX(x)), x, 1e-9);
    EXPECT_EQ(view.editedTime(), 1.5);
    dialog->slider->setValue(1200);
    EXPECT_EQ(view.editedTime(), 1.2);
    dialog->txtSyllTime->setText(QStringLiteral("1800"));
    EXPECT_EQ(view.editedTime(), 1.8);
    EXPECT_EQ(dialog->slider->value(), 1800);
}

TEST_F(EditWaveform, AClickOrADragSetsTheTimeHeldBetweenTheNeighbours) {
    openSong();
    const std::unique_ptr<SyllableDialog> dialog = openOn(1);
    ASSERT_TRUE(filledIn(*dialog));
    ui::WaveformView& view = *dialog->waveform;
    const struct {
        const char* name;
        double clickAt;
        int time;  // what the slider, the box and the label then hold
    } cases[] = {
        {"between the neighbours", 1.25, 1250},
        {"near the next one", 1.9, 1900},
        {"before the syllable before: held at its time", 0.7, 1000},
        {"after the syllable after: held at its time", 2.4, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(&view, Qt::LeftButton, {}, at(view, c.clickAt));
        // A pixel is 2 s / the view's width: the time is the pixel's.
        const int pixelMs = static_cast<int>(std::ceil(2000.0 / view.width()));
        EXPECT_NEAR(dialog->slider->value(), c.time, pixelMs);
        EXPECT_EQ(dialog->txtSyllTime->text(), QString::number(dialog->slider->value()));
        EXPECT_EQ(dialog->lblSyllTime->text(), QString::number(dialog->slider->value()) + QStringLiteral(" ms"));
        ASSERT_TRUE(view.editedTime());
        EXPECT_NEAR(*view.editedTime(), dialog->slider->value() / 1000.0, 1e-9);
    }
    // A drag follows the pointer.
    QTest::mousePress(&view, Qt::LeftButton, {}, at(view, 1.1));
    QTest::mouseMove(&view, at(view, 1.6));
    EXPECT_NEAR(dialog->slider->value(), 1600, 5);
    QTest::mouseMove(&view, at(view, 1.7));
    EXPECT_NEAR(dialog->slider->value(), 1700, 5);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at(view, 1.7));
    EXPECT_TRUE(view.hasFocus());
    // Cancel keeps the time the syllable had.
    dialog->cmdCancel->click();
    EXPECT_EQ(editor.entries()[1], QStringLiteral("two\t\t1500 ms"));
}

TEST_F(EditWaveform, SpacePlaysFromTheEditedTimeToTheNextSyllable) {
    openSong();
    const std::unique_ptr<SyllableDialog> dialog = openOn(1);
    activate(*dialog);
    const QString song = editor.path(QStringLiteral("song.wav"));
    const struct {
        const char* name;
        QWidget* focus;
    } cases[] = {
        {"the slider", dialog->slider},
        {"the waveform", dialog->waveform},
        {"the OK button", dialog->cmdOK},
        {"the line break button", dialog->cmdAddCRLF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->stop();
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_Space);
        EXPECT_EQ(engine->file(), song);
        EXPECT_EQ(engine->playState(), media::kPlaying);
        ASSERT_TRUE(dialog->isPlaying());
        // Right after the start the listener hears the edited time.
        const double start = engine->position();
        EXPECT_GE(start, 1.5 - 0.005);
        EXPECT_LT(start, 2.0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isPlaying(); }, kDeadlineMs));
        EXPECT_EQ(engine->playState(), media::kPaused);
        EXPECT_NEAR(engine->position(), 2.0, 0.05);
        // No button was pressed: the dialog is still open, the line break not added.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->txtSyllText->text(), QStringLiteral("two"));
    }
}

TEST_F(EditWaveform, SpaceInATextBoxTypesASpace) {
    openSong();
    const std::unique_ptr<SyllableDialog> dialog = openOn(1);
    activate(*dialog);
    dialog->txtSyllText->setFocus();
    dialog->txtSyllText->end(false);
    QTest::keyClick(dialog->txtSyllText, Qt::Key_Space);
    EXPECT_EQ(dialog->txtSyllText->text(), QStringLiteral("two "));
    dialog->txtSyllTime->setFocus();
    QTest::keyClick(dialog->txtSyllTime, Qt::Key_Space);
    EXPECT_EQ(dialog->txtSyllTime->text(), QStringLiteral("1500 "));
    EXPECT_FALSE(dialog->isPlaying());
    EXPECT_NE(engine->playState(), media::kPlaying);
}

TEST_F(EditWaveform, ClosingTheDialogWhilePlayingPausesTheSong) {
    openSong();
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        const std::unique_ptr<SyllableDialog> dialog = openOn(0);
        activate(*dialog);
        dialog->slider->setFocus();
        QTest::keyClick(dialog->slider, Qt::Key_Space);
        ASSERT_EQ(engine->playState(), media::kPlaying);
        (confirm ? dialog->cmdOK : dialog->cmdCancel)->click();
        EXPECT_EQ(engine->playState(), media::kPaused);
    }
}

TEST_F(EditWaveform, TheEditorClosingWhileTheSongIsReadIsSafe) {
    for (int i = 0; i < 3; ++i) {
        openSong();
        editor.close();  // the reading thread is stopped and joined with the window
        QFile::remove(editor.path(QStringLiteral("song.wav")));
    }
}

}  // namespace
}  // namespace syllabeat::testing
