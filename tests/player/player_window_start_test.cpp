// Start-up, the command line, and the player window's controls as laid out.
#include <QAccessible>
#include <QFontInfo>

#include "media/engine.h"
#include "player/command_line.h"
#include "player_window_fixture.h"
#include "ui/twips.h"

namespace syllabeat::testing {
namespace {

using player::commandLineFileName;

// Checks the player window before anyone works it: how the arguments become a file name, what the
// window holds with and without a song, and how its controls are placed, named, styled and reached
// by keyboard. Most tests are tables walked by a loop, with SCOPED_TRACE or a streamed name
// telling which row failed. File names run from commandLineFileName into takeCommandLine, which
// fills the window without showing it or starting playback. Tests about visibility, access keys or
// real geometry show the window first, since Qt settles these only then.
TEST(CommandLine, ArgumentsAreOneTextAndALeadingQuoteTakesTheFirstAndLastCharacter) {
    struct Case {
        QStringList arguments;
        QString fileName;
    };
    // The arguments are joined first and the quotes looked at afterwards, so a quote opened in one
    // argument may close in another: "my and song.sbt" become one text that loses its first and
    // last character. A quote further in, as in mid"quote.sbt, changes nothing.
    const Case cases[] = {
        {{}, QString()},
        {{"song.sbt"}, "song.sbt"},
        {{"\"C:\\Songs\\demo.sbt\""}, "C:\\Songs\\demo.sbt"},
        {{"my", "song.sbt"}, "my song.sbt"},  // joined by single spaces
        {{"\"my", "song.sbt\""}, "my song.sbt"},
        {{"\"unclosed.sbt"}, "unclosed.sb"},  // the last character goes whatever it is
        {{"\""}, QString()},                  // a lone double quote: an empty box
        {{"\"\""}, QString()},
        {{"mid\"quote.sbt"}, "mid\"quote.sbt"},
    };
    for (const Case& c : cases) {
        // The message joins the arguments with a bar instead of a space, so the borders between
        // them stay visible when a row fails.
        EXPECT_EQ(commandLineFileName(c.arguments), c.fileName) << c.arguments.join('|').toStdString();
    }
}

TEST_F(PlayerWindowTest, StartsWithNoFileLoaded) {
    // An empty name must leave the window in its start state, and the fake player must not receive
    // a single call.
    window->takeCommandLine(QString());
    EXPECT_EQ(window->txtFile->text(), QString());
    EXPECT_EQ(window->lblSongname->text(), "No file loaded.");
    for (QLabel* label : {window->lblCYear, window->lblAuthor, window->lblWriter}) EXPECT_EQ(label->text(), "");
    EXPECT_EQ(window->windowTitle(), "Syllabeat");
    EXPECT_EQ(window->cmdStart->text(), "&Play");
    EXPECT_TRUE(window->lblLyrics->lyricsText().empty());
    EXPECT_TRUE(player.calls().isEmpty());
    // The public fields' start values.
    EXPECT_EQ(window->StopIt, 0);
    EXPECT_EQ(window->OnlyTitel, 0);
    EXPECT_EQ(window->FullScreenMode, 0);
    EXPECT_EQ(window->Current, 0);
    EXPECT_EQ(window->SyllPosition, 0);
    // The scale for normal speed: the speed slider starts at 10, and 10000 / 10 = 1000.
    EXPECT_EQ(window->TheOffset, 1000);
    // Differs from the offset slider, which starts at 0; the field takes the slider's value once
    // that slider is worked.
    EXPECT_EQ(window->Correct, 100);
    // Checked at compile time. Without extra parentheses, decltype on a member gives the declared
    // type and not a reference, so is_same_v can compare it directly. Sixteen bits hold the
    // largest scale, 10000 at speed 1.
    static_assert(std::is_same_v<decltype(window->TheOffset), qint16>);
    static_assert(std::is_same_v<decltype(window->FullScreenMode), qint16>);
    static_assert(std::is_same_v<decltype(window->Correct), double>);
}

TEST_F(PlayerWindowTest, StartsOnAQuotedArgumentWithTheSongShownAndNothingPlaying) {
    const QString file = writeLyrics("demo.sbt");
    // The path goes in with quotes around it, as a shell may pass it, and through the same
    // function the first test covers, so this joins parsing and loading.
    window->takeCommandLine(commandLineFileName({"\"" + file + "\""}));
    // takeCommandLine fills the window but leaves showing it to the caller.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->txtFile->text(), file);
    EXPECT_EQ(window->lblSongname->text(), "Sun");
    EXPECT_EQ(window->lblCYear->text(), "2005");
    EXPECT_EQ(window->lblAuthor->text(), "Band");
    EXPECT_EQ(window->lblWriter->text(), "Me");
    EXPECT_EQ(window->windowTitle(), "Syllabeat - Sun");
    EXPECT_EQ(lyricsShown(), "Hello\r\n");
    EXPECT_EQ(window->cmdStart->text(), "&Play");
    EXPECT_EQ(countCalls("play"), 0);
    // The song's texts are read from the lyrics file; the player is not handed the audio before
    // Play is pressed.
    EXPECT_EQ(countCalls("setFile"), 0);
    EXPECT_EQ(player.playState(), media::kStopped);
    EXPECT_EQ(window->OnlyTitel, 0);
}

struct ControlCase {
    const char* name;
    // Used as a holder for four numbers, which are still in twips. They become pixels through
    // twipsRect when compared.
    QRect twips;  // left, top, width, height
    // A null pointer here or in toolTip means the text is not checked, while an empty string
    // demands that it be empty.
    const char* caption;
    const char* toolTip;
};

TEST_F(PlayerWindowTest, ControlsSitWhereTheLayoutPutsThemWithTheirCaptions) {
    // LEGAL starts at 7080 twips, below this height of 6975, so it lies outside the window at its
    // smallest size.
    EXPECT_EQ(window->size(), ui::twipsSize(6390, 6975));
    EXPECT_EQ(window->minimumSize(), window->size());  // larger sizes give the lyrics more room
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);

    // The five sliders have the same rectangle because one at a time is shown. The playback area
    // reaches from 5760 to 6435 and so runs under the buttons that begin at 6120.
    const ControlCase cases[] = {
        {"lblSongname", {120, 120, 6135, 495}, "No file loaded.", ""},
        {"TART", {120, 720, 1575, 255}, "Artist:", ""},
        {"lblAuthor", {1800, 720, 4575, 255}, "", ""},
        {"TYER", {120, 960, 1575, 255}, "Copyright / Year:", ""},
        {"lblCYear", {1800, 960, 4695, 255}, "", ""},
        {"TIT3", {120, 1200, 1575, 255}, "Edited / entered by:", ""},
        {"lblWriter", {1800, 1200, 4695, 255}, "", ""},
        {"lblLyrics", {120, 1560, 6135, 3735}, nullptr, ""},
        {"txtFile",
         {120, 5400, 5775, 285},
         nullptr,
         "This is the file name of the currently loaded SBT or MP3 (WMA, WAV) file."},
        {"cmdBrowse", {5880, 5400, 375, 270}, "...", "Browse files..."},
        {"wmpPlayer", {44, 5760, 6320, 675}, nullptr, nullptr},
        {"cmdStart", {120, 6120, 1335, 375}, "&Play", ""},
        {"cmdStop", {120, 6480, 1335, 375}, "&Stop", ""},
        {"cmdFullScreen", {1680, 6120, 1455, 735}, "Go to &full screen mode", ""},
        {"cmdEdit",
         {3360, 6120, 1335, 375},
         "Edit/&New...",
         "Click here to create a new lyrics file or to edit an existing one."},
        {"sliCorrect",
         {3280, 6540, 1503, 270},
         nullptr,
         "Offset 0 ms\nHere you can adjust the offset between played music and displayed syllables. Normally "
         "this is not necessary. Right click to reset to default value. Ctrl+Right click to go on to the speed "
         "slider."},
        {"sliSpeed",
         {3280, 6540, 1503, 270},
         nullptr,
         "Speed 1.0×\nHere you can adjust the playing speed. Right-click to reset to normal speed. Ctrl+Right "
         "click to go on to the key slider."},
        {"sliKey",
         {3280, 6540, 1503, 270},
         nullptr,
         "Key 0\nHere you can move the song up or down by semitones to suit your voice; the speed stays. Right "
         "click to reset to the song's own key. Ctrl+Right click to go on to the vocals slider."},
        {"sliVocals",
         {3280, 6540, 1503, 270},
         nullptr,
         "Vocals 100 %\nHere you can lower the singer's voice, what is panned to the centre, so that you sing in "
         "its place; the bass and the instruments to the sides stay. Right click for the whole voice again. "
         "Ctrl+Right click to go on to the vocal guide."},
        {"sliGuide",
         {3280, 6540, 1503, 270},
         nullptr,
         "This song has no vocal guide: only an UltraStar song that names both #VOCALS and #INSTRUMENTAL audio has "
         "one.\nHere you can hear the song's vocal guide, the recording with the singer, in place of its "
         "instrumental, and switch back, without a break; Ctrl+G does the same, also in full screen. Right click "
         "for the instrumental again. Ctrl+Right click to go on to the time offset slider."},
        {"cmdInfo", {4920, 6120, 1335, 375}, "&About...", ""},
        {"cmdExit", {4920, 6480, 1335, 375}, "E&xit", ""},
        {"LEGAL", {120, 7080, 6135, 495}, nullptr, ""},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* control = window->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(control, nullptr);
        // geometry() is relative to the parent, so the comparison that follows makes sense only
        // for direct children of the window. findChild alone would also find deeper ones.
        EXPECT_EQ(control->parentWidget(), window.get());
        // The expected side goes through the same conversion as the layout's units, so the rows
        // can keep whole twips and rounding to pixels cannot make them differ.
        EXPECT_EQ(control->geometry(), ui::twipsRect(c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height()));
        if (c.caption) {
            // Text is compared for buttons and labels; the casts give null for other widgets,
            // whose rows carry no caption.
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                EXPECT_EQ(button->text(), c.caption);
            }
            if (auto* label = qobject_cast<QLabel*>(control)) {
                EXPECT_EQ(label->text(), c.caption);
            }
        }
        if (c.toolTip) {
            // Decoded as UTF-8 because the speed tip contains a multiplication sign. The tips
            // start with the slider's current value, so these rows also fix the start values.
            EXPECT_EQ(control->toolTip(), QString::fromUtf8(c.toolTip));
        }
        // Every control has a name a screen reader can speak.
        EXPECT_FALSE(control->accessibleName().isEmpty());
        // The ampersand marks the access key in a caption. A name copied straight from the caption
        // would make a screen reader speak it.
        EXPECT_FALSE(control->accessibleName().contains('&'));
    }
    // These widgets have no caption of their own to take a name from, so their names are checked
    // word for word. The buttons below show the caption without its ampersand.
    EXPECT_EQ(window->lblLyrics->accessibleName(), "Lyrics");
    EXPECT_EQ(window->txtFile->accessibleName(), "File name");
    EXPECT_EQ(window->sliCorrect->accessibleName(), "Time offset");
    EXPECT_EQ(window->sliSpeed->accessibleName(), "Speed");
    EXPECT_EQ(window->sliKey->accessibleName(), "Key");
    EXPECT_EQ(window->sliVocals->accessibleName(), "Vocals");
    EXPECT_EQ(window->cmdStart->accessibleName(), "Play");
    EXPECT_EQ(window->cmdExit->accessibleName(), "Exit");
    EXPECT_EQ(window->LEGAL->text(), QString::fromUtf8("Geld allein macht nicht glücklich. Aber es ist besser, in "
                                                       "einem Taxi zu weinen als in der Straßenbahn. (Marcel "
                                                       "Reich-Ranicki)"));
    EXPECT_TRUE(window->LEGAL->wordWrap());
}

TEST_F(PlayerWindowTest, FontsAlignmentAndColours) {
    struct FontCase {
        QWidget* control;
        // The family the control asks for, which need not be installed; the system may draw it
        // with another one.
        const char* family;
        qreal points;
        bool bold, italic;
    };
    const FontCase fonts[] = {
        {window->lblSongname, "Arial", 18, true, true},
        {window->lblAuthor, "MS Sans Serif", 8.25, true, false},
        {window->lblCYear, "MS Sans Serif", 8.25, true, false},
        {window->lblWriter, "MS Sans Serif", 8.25, true, false},
        {window->lblLyrics, "Arial", 15.75, true, false},
        {window->cmdFullScreen, "MS Sans Serif", 8.25, true, false},
        {window->LEGAL, "MS Sans Serif", 8.25, true, false},
        {window->cmdStart, "Arial", 8.25, false, false},  // the window's default
        {window->TIT3, "Arial", 8.25, false, false},
    };
    for (const FontCase& f : fonts) {
        SCOPED_TRACE(f.control->objectName().toStdString());
        // font() reports the request and not the font in use, so this holds on a system without
        // Arial or MS Sans Serif.
        EXPECT_EQ(f.control->font().family(), f.family);
        EXPECT_DOUBLE_EQ(f.control->font().pointSizeF(), f.points);
        EXPECT_EQ(f.control->font().bold(), f.bold);
        EXPECT_EQ(f.control->font().italic(), f.italic);
    }
    // The substitutes reach fonts this system has.
    EXPECT_EQ(QFontInfo(window->lblLyrics->font()).family(), "Liberation Sans");
    EXPECT_EQ(window->lblSongname->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(window->lblSongname->alignment(), Qt::AlignCenter);
    // A label's alignment also carries a vertical part, so it is masked out before comparing; the
    // centred labels are compared whole, as AlignCenter covers both directions.
    EXPECT_EQ(window->TART->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(window->LEGAL->alignment(), Qt::AlignCenter);
    // The box's background equals the window's, so the lyrics appear to stand on the window itself
    // instead of in an input field.
    EXPECT_EQ(window->lblLyrics->palette().color(QPalette::Base), window->palette().color(QPalette::Window));
    EXPECT_EQ(window->lblLyrics->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);  // until the mouse is over it
    EXPECT_TRUE(window->lblLyrics->isReadOnly());
    // Asked of the viewport, because a text widget sets its text cursor there and not on its
    // frame.
    EXPECT_EQ(window->lblLyrics->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PlayerWindowTest, SlidersHaveTheirRangesStepsAndTicks) {
    struct SliderCase {
        ui::PlayerSlider* slider;
        // small is the arrow key step, large the Page Up and Page Down step, and ticks the
        // distance between two marks.
        int minimum, maximum, value, small, large, ticks;
        bool visible;
    };
    // isVisible is true only when the parents are shown too, so without this the offset slider's
    // row would fail.
    showActive();
    // Speed is in tenths, so 1 to 22 means 0.1 to 2.2 times normal. The tick distances put a mark
    // on each start value: counted from the minimum, speed has marks at 1, 10 and 19, key at -6, 0
    // and 6, vocals at 0, 50 and 100.
    const SliderCase cases[] = {
        {window->sliCorrect, -2000, 2000, 0, 5, 25, 1000, true},
        {window->sliSpeed, 1, 22, 10, 1, 3, 9, false},
        {window->sliKey, -6, 6, 0, 1, 1, 6, false},
        {window->sliVocals, 0, 100, 100, 5, 25, 50, false},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.slider->objectName().toStdString());
        EXPECT_EQ(c.slider->orientation(), Qt::Horizontal);
        EXPECT_EQ(c.slider->minimum(), c.minimum);
        EXPECT_EQ(c.slider->maximum(), c.maximum);
        EXPECT_EQ(c.slider->value(), c.value);
        EXPECT_EQ(c.slider->singleStep(), c.small);
        EXPECT_EQ(c.slider->pageStep(), c.large);
        EXPECT_EQ(c.slider->tickInterval(), c.ticks);
        EXPECT_EQ(c.slider->tickPosition(), QSlider::TicksBelow);
        EXPECT_EQ(c.slider->isVisible(), c.visible);
    }
}

TEST_F(PlayerWindowTest, TabOrderRunsFromTheLyricsToExit) {
    // The hidden sliders belong in the list as well: the focus chain links widgets whether or not
    // they can be seen at the moment.
    const std::vector<QWidget*> order = {window->lblLyrics,  window->txtFile,  window->cmdBrowse,     window->wmpPlayer,
                                         window->cmdStart,   window->cmdStop,  window->cmdFullScreen, window->cmdEdit,
                                         window->sliCorrect, window->sliSpeed, window->sliKey,        window->sliVocals,
                                         window->cmdInfo,    window->cmdExit};
    // The chain visits them in this order (the component's own controls may sit between).
    std::size_t next = 0;
    QWidget* w = window->lblLyrics;
    // The focus chain is a ring without an end, so the step limit stops the walk when an expected
    // widget never turns up.
    for (int steps = 0; steps < 200 && next < order.size(); ++steps, w = w->nextInFocusChain()) {
        if (w == order[next]) ++next;
    }
    EXPECT_EQ(next, order.size());
}

TEST_F(PlayerWindowTest, AccessKeysAndNoDefaultButton) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // findChildren goes down through all levels and also returns buttons of dialogs owned by
        // the window; those have a window of their own and are left out.
        if (button->window() != window.get()) continue;
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    }
    // Access keys work as shortcuts, which Qt serves only in the active window.
    showActive();
    const QString file = writeLyrics("demo.sbt");
    setFileBox(file);
    // Alt+P presses Play through the button's access key (an animated click).
    QTest::keyClick(window.get(), Qt::Key_P, Qt::AltModifier);
    // An animated click holds the button down for a moment and emits clicked afterwards, so the
    // call has to be waited for and cannot be checked straight after the key.
    EXPECT_TRUE(QTest::qWaitFor([&] { return countCalls("play") == 1; }, 2000));
    EXPECT_EQ(window->cmdStart->text(), "&Pause");
}

// The buttons below the transport controls cover the lower part of their area, so what the
// engine says has to stand in the part that stays in view, whole for the engine's own
// messages about the device.
TEST_F(PlayerWindowTest, EngineMessagesShowWholeAboveThePlaybackButtons) {
    window->show();
    // Until the window is exposed, its layouts may not have run, and the rectangles measured below
    // would mean little.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* line = window->findChild<QLabel*>(QStringLiteral("lblMessage"));
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isVisible());  // no message, no room taken from the slider

    // Both texts are tried because they differ in length, and each has to fit into the strip
    // between the file box and the buttons.
    for (const QString& text :
         {QStringLiteral("No sound device: playing silently"), media::AudioEngine::kDeviceLostMessage}) {
        // The fake emits the signal a real engine would, so the message takes its normal way
        // through the window to the label.
        emit player.message(text);
        // Showing the label posts a layout request. It has to be handled before measuring, or the
        // label would still have its old size.
        QCoreApplication::processEvents();

        ASSERT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), text);
        // The label sits inside the playback component, so its corner is mapped to window
        // coordinates, the ones the button and the file box use.
        const QRect shown(line->mapTo(window.get(), QPoint(0, 0)), line->size());
        // QRect::bottom() is the last row inside the rectangle, so the label may at most touch the
        // first row of the Play button.
        EXPECT_LE(shown.bottom(), window->cmdStart->geometry().top());
        EXPECT_GE(shown.top(), window->txtFile->geometry().bottom());
    }
}

}  // namespace
}  // namespace syllabeat::testing
