// The editor window as it opens: every control with its name, caption, place, focus order
// and accessible name; Escape and the close box.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "editor_fixture.h"
#include "ui/twips.h"

namespace syllabeat::testing {
namespace {

// One row of the expected layout. A row without a caption skips the caption comparison, so the
// empty string captionOf gives for a box or a list is not compared with anything.
struct ControlCase {
    const char* name;
    const char* caption;           // nullptr: a box or a list
    int left, top, width, height;  // twips; inside FRAME for the frame's children
};

// Tries the widget classes in turn, since Qt has no caption accessor common to them;
// QAbstractButton covers the push buttons and the check box alike. The text comes back raw,
// mnemonic marks included, which is why the table below says "&Add", and "Save && &Exit" where the
// doubled ampersand stands for a shown one. Any other widget gives a null string.
QString captionOf(const QWidget* widget) {
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(widget)) return frame->title();
    return {};
}

TEST(EditorControls, EachControlHasItsNameCaptionPlaceAndAccessibleName) {
    EditorFixture editor;
    editor::EditorWindow& window = editor.open();
    const ControlCase cases[] = {
        {"FRAME", "File Info ", 120, 0, 6075, 2655},
        {"Step1",
         "Step 1: Please enter the information about the audio file you want the lyrics to be created for, your "
         "name, copyright etc.",
         135, 285, 5355, 495},
        {"FILE", "Associated audio file:", 120, 840, 1935, 255},
        {"txtFile", nullptr, 2160, 840, 3375, 285},
        {"cmdBrowse", "...", 5520, 840, 375, 279},
        {"SONG", "Name of the song:", 120, 1200, 1935, 255},
        {"txtSongname", nullptr, 2160, 1200, 3735, 285},
        {"ARTIST", "Artist:", 120, 1560, 1935, 255},
        {"txtAuthor", nullptr, 2160, 1560, 3735, 285},
        {"YEAR", "Copyright / Year:", 120, 1920, 1935, 255},
        {"txtCYear", nullptr, 2160, 1920, 3735, 285},
        {"EDITOR", "Edited / entered by:", 120, 2280, 1935, 255},
        {"txtWriter", nullptr, 2160, 2280, 3735, 285},
        {"Step2",
         "Step 2: Please enter the lyrics syllable by syllable, clicking ADD after each one. Alternatively, use "
         "SPACE for 'next syllable and next word', - (minus) for 'next syllable only', or ENTER for 'next syllable, "
         "next word and next line' (marked with two black bars). When you're ready, click on START. To edit, "
         "double-click a syllable.",
         120, 2745, 5955, 855},
        {"txtSyll", nullptr, 120, 3600, 5175, 350},
        {"cmdAdd", "&Add", 5280, 3600, 855, 350},
        {"lstSylls", nullptr, 120, 3960, 6015, 2400},
        {"cmdDel", "&Delete syllable", 120, 6480, 1575, 375},
        {"cmdStart", "&START...", 1920, 6480, 2535, 375},
        {"cmdCancel", "&Cancel", 4680, 6480, 1455, 375},
        {"cmdClear", "Clea&r all syllalbles", 120, 6840, 1575, 375},
        {"cmdNext", "&NEXT SYLLABLE !", 1920, 6840, 2535, 375},
        {"cmdSave", "Save && &Exit", 4680, 6840, 1455, 375},
        {"chkIndep", "Create file independent SBT file (check this only if you want to share the file)", 120, 7320,
         6015, 255},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        // findChild searches the whole tree below the window, so it reaches the controls inside
        // FRAME as well as the window's direct children. A missing control ends the test here,
        // before the pointer is used, and the rows after it stay unchecked.
        auto* control = window.findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(control, nullptr);
        if (c.caption) {
            EXPECT_EQ(captionOf(control), QString::fromUtf8(c.caption));
        }
        // geometry() is relative to the parent widget, so a control inside FRAME is compared by
        // its place in the frame and the others by their place in the window.
        EXPECT_EQ(control->geometry(), ui::twipsRect(c.left, c.top, c.width, c.height));
        const bool inFrame = control->parentWidget()->objectName() == QLatin1String("FRAME");
        // The expected parent is derived from the row's top. The frame is 2655 twips high: its
        // children start at 285 to 2280, and the first control below it, Step2, at 2745. FRAME
        // itself has top 0 and must be left out by name. A new control outside the frame with a
        // top under 2655 would need this rule changed.
        EXPECT_EQ(inFrame, c.top < 2655 && std::string(c.name) != "FRAME");
        const bool takesFocus = control->focusPolicy() != Qt::NoFocus;
        if (takesFocus) {
            EXPECT_FALSE(control->accessibleName().isEmpty());
        }
    }
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Create Lyrics"));
    EXPECT_EQ(window.size(), ui::twipsSize(6285, 7665));
    // Equal minimum and maximum sizes mean the user cannot resize the window; together with the
    // size check above they pin it to one size.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.parentWidget()->objectName(), QStringLiteral("frmMain"));
}

TEST(EditorControls, OpensWithNextDisabledNoDefaultButtonAndTheBoxUnticked) {
    EditorFixture editor;
    editor::EditorWindow& window = editor.open();
    EXPECT_FALSE(window.cmdNext->isEnabled());
    // In a dialog, Enter presses the default button. The Step 2 text gives ENTER a meaning of its
    // own while syllables are typed, so no button may claim it.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    }
    EXPECT_FALSE(window.chkIndep->isChecked());
    EXPECT_EQ(window.chkIndep->toolTip(),
              QStringLiteral("This option should ONLY be checked if you don't know which file extension the "
                             "associated sound file will have. If checked, the program writes a neutral SBT header."));
    EXPECT_EQ(window.cmdBrowse->toolTip(), QStringLiteral("Browse files..."));
    EXPECT_EQ(window.lstSylls->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(window.lstSylls->count(), 0);
    EXPECT_EQ(window.passState(), editor::PassState::Ready);
    const auto bold = window.findChild<QLabel*>(QStringLiteral("FILE"));
    EXPECT_TRUE(bold->font().bold());
    // alignment() also carries a vertical flag, so the horizontal one is masked out instead of
    // comparing for equality.
    EXPECT_TRUE(bold->alignment() & Qt::AlignRight);
}

TEST(EditorControls, FocusStartsInTheFileBoxAndMovesInReadingOrder) {
    EditorFixture editor;
    editor::EditorWindow& window = editor.open();
    window.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, and activation
    // arrives asynchronously, so the focus checks must wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The order goes down the left column before moving right: cmdClear (top 6840) comes before
    // cmdStart (top 6480), because it stands under cmdDel.
    const char* const order[] = {"txtFile",   "cmdBrowse", "txtSongname", "txtAuthor", "txtCYear",
                                 "txtWriter", "txtSyll",   "cmdAdd",      "lstSylls",  "cmdDel",
                                 "cmdClear",  "cmdStart",  "cmdCancel",   "cmdSave",   "chkIndep"};
    // cmdNext (between cmdStart and cmdCancel) is disabled at opening, so Tab passes it by.
    EXPECT_EQ(QApplication::focusWidget(), window.txtFile);
    // Starts at 1 because order[0] was checked just above. Each Tab goes to whichever widget has
    // the focus now, so step 1 leaves txtFile and must land on cmdBrowse; a null focus has to stop
    // the test, as the next line and the next key press use the pointer.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(order[i])) << i;
    }
}

TEST(EditorControls, EscapePressesCancelWhichStopsPlaybackAndCloses) {
    EditorFixture editor;
    editor::EditorWindow& window = editor.open();
    // Emptied after opening, so that a "stop" recorded while the window opened cannot satisfy the
    // check at the end.
    editor.player.clearCalls();
    // The key is sent to a text box, not to the window, so it has to travel up from the child
    // before the dialog sees it.
    QTest::keyClick(window.txtSongname, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(editor.player.calls().contains(QStringLiteral("stop")));
}

TEST(EditorControls, TheCloseBoxClosesWithoutStoppingPlayback) {
    EditorFixture editor;
    editor::EditorWindow& window = editor.open();
    // Here a "stop" left over from opening would make the last check fail, so the record must
    // cover the closing alone.
    editor.player.clearCalls();
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(editor.player.calls().contains(QStringLiteral("stop")));
}

TEST(EditorControls, AccessKeysPressTheirButtons) {
    EditorFixture editor;
    editor::EditorWindow& window = editor.open();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.txtSyll->setFocus();
    window.txtSyll->setText(QStringLiteral("la"));
    // Alt+A comes from the mnemonic in "&Add". Qt matches such shortcuts only in the active
    // window, hence the wait above.
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    // A button pressed through its mnemonic is animated and sends its click a moment later, so the
    // list is polled for up to two seconds instead of being read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.lstSylls->count() == 1; }, 2000));
    EXPECT_EQ(window.lstSylls->item(0)->text(), QStringLiteral("la"));
}

}  // namespace
}  // namespace syllabeat::testing
