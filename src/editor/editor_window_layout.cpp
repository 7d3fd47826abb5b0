// EditorWindow's controls, their places in twips, captions, tab order and accessible names.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "editor_window.h"
#include "fit_text.h"
#include "ui/fonts.h"
#include "ui/screen_fit.h"
#include "ui/syllable_list_delegate.h"
#include "ui/twips.h"

namespace syllabeat::editor {

namespace {

// A caption for one text box of the frame, right-aligned so that it ends next to the box. It gets
// a font of its own, so the font buildControls gives the window does not replace it. The label is
// returned because the caller still has to tie it to its box with setBuddy.
QLabel* fieldLabel(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(ui::windowFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

// Explanatory text, wrapped within its place. Without a font of its own it takes the window's, and
// the parent owns it, so callers may drop the returned pointer.
QLabel* helpLabel(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

// The accessible name is passed apart from the object name: one is read out to the user, the other
// is the fixed name the box is found by.
QLineEdit* textBox(QWidget* parent, const char* name, const QString& accessibleName, QRect place) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessibleName);
    box->setGeometry(place);
    return box;
}

// The caption may hold an & for the Alt key or be bare dots, as on cmdBrowse, so what a screen
// reader says comes in as a separate plain text.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& accessibleName,
                    QRect place) {
    auto* pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(QLatin1String(name));
    pushButton->setAccessibleName(accessibleName);
    // A dialog would make the first auto-default button its default at showing and move the
    // default role with the focus; here only the timing pass gives the role.
    pushButton->setAutoDefault(false);
    pushButton->setGeometry(place);
    return pushButton;
}

}  // namespace

void EditorWindow::buildControls() {
    setWindowTitle(QStringLiteral("Create Lyrics"));
    setAccessibleName(QStringLiteral("Create Lyrics"));
    // This call replaces the whole set of flags, so the title bar, system menu and close box each
    // have to be named here to be kept.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Places and sizes are in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, which makes
    // the window 419 by 511 pixels.
    setFixedSize(ui::twipsSize(6285, 7665));
    setSizeGripEnabled(false);
    // The window's default font, which every control without a font of its own uses.
    setFont(ui::windowFont(QStringLiteral("MS Sans Serif"), 8.25));

    // Children of the frame are placed from the frame's corner, not the window's: txtFile at 2160
    // stands at 2160 + 120 = 2280 in the window. The five rows of boxes are 360 twips apart, from
    // 840 to 2280.
    auto* frame = new QGroupBox(QStringLiteral("File Info "), this);
    frame->setObjectName(QStringLiteral("FRAME"));
    frame->setAccessibleName(QStringLiteral("File Info"));
    frame->setGeometry(ui::twipsRect(120, 0, 6075, 2655));

    helpLabel(frame, "Step1",
              QStringLiteral("Step 1: Please enter the information about the audio file you want the lyrics to be "
                             "created for, your name, copyright etc."),
              ui::twipsRect(135, 285, 5355, 495));

    QLabel* fileLabel =
        fieldLabel(frame, "FILE", QStringLiteral("Associated audio file:"), ui::twipsRect(120, 840, 1935, 255));
    txtFile = textBox(frame, "txtFile", QStringLiteral("Associated audio file"), ui::twipsRect(2160, 840, 3375, 285));
    // The caption has no & letter, so the buddy gives no Alt key; it links label and box for
    // assistive tools. The other four rows do the same.
    fileLabel->setBuddy(txtFile);
    // The file box is narrower than the boxes below it to leave room for this button: 5520 + 375 =
    // 5895, the same right edge as 2160 + 3735. The button starts 15 twips inside the file box's
    // right edge, so that their borders meet.
    cmdBrowse = button(frame, "cmdBrowse", QStringLiteral("..."), QStringLiteral("Browse files"),
                       ui::twipsRect(5520, 840, 375, 279));
    cmdBrowse->setToolTip(QStringLiteral("Browse files..."));

    QLabel* songLabel =
        fieldLabel(frame, "SONG", QStringLiteral("Name of the song:"), ui::twipsRect(120, 1200, 1935, 255));
    txtSongname =
        textBox(frame, "txtSongname", QStringLiteral("Name of the song"), ui::twipsRect(2160, 1200, 3735, 285));
    songLabel->setBuddy(txtSongname);

    QLabel* artistLabel = fieldLabel(frame, "ARTIST", QStringLiteral("Artist:"), ui::twipsRect(120, 1560, 1935, 255));
    txtAuthor = textBox(frame, "txtAuthor", QStringLiteral("Artist"), ui::twipsRect(2160, 1560, 3735, 285));
    artistLabel->setBuddy(txtAuthor);

    QLabel* yearLabel =
        fieldLabel(frame, "YEAR", QStringLiteral("Copyright / Year:"), ui::twipsRect(120, 1920, 1935, 255));
    txtCYear = textBox(frame, "txtCYear", QStringLiteral("Copyright / Year"), ui::twipsRect(2160, 1920, 3735, 285));
    yearLabel->setBuddy(txtCYear);

    QLabel* editorLabel =
        fieldLabel(frame, "EDITOR", QStringLiteral("Edited / entered by:"), ui::twipsRect(120, 2280, 1935, 255));
    txtWriter =
        textBox(frame, "txtWriter", QStringLiteral("Edited / entered by"), ui::twipsRect(2160, 2280, 3735, 285));
    editorLabel->setBuddy(txtWriter);

    QLabel* step2 = helpLabel(
        this, "Step2",
        QStringLiteral("Step 2: Please enter the lyrics syllable by syllable, clicking ADD after each one. "
                       "Alternatively, use SPACE for 'next syllable and next word', - (minus) for 'next "
                       "syllable only', or ENTER for 'next syllable, next word and next line' (marked with two "
                       "black bars). When you're ready, click on START. To edit, double-click a syllable."),
        ui::twipsRect(120, 2745, 5955, 855));

    // From here on the controls are children of the window and placed from its corner. The box and
    // cmdAdd share a row that ends at 5280 + 855 = 6135, where the list below ends too (120 +
    // 6015).
    txtSyll = textBox(this, "txtSyll", QStringLiteral("Syllable"), ui::twipsRect(120, 3600, 5175, 350));
    // The caption fills its place; how to time scripts written without spaces goes in a tool tip.
    const QString unspacedHint = QStringLiteral(
        "Chinese and Japanese: paste or type a whole line and press ENTER (or SPACE, or -). Each character "
        "becomes a syllable (a small ya, yu or yo stays with the kana before it), punctuation joins the syllable "
        "before it, and words in Latin letters or digits stay whole. ADD keeps the box as one syllable.");
    // The same hint hangs on the instructions and on the box, so it is found from either.
    step2->setToolTip(unspacedHint);
    txtSyll->setToolTip(unspacedHint);
    cmdAdd = button(this, "cmdAdd", QStringLiteral("&Add"), QStringLiteral("Add"), ui::twipsRect(5280, 3600, 855, 350));

    lstSylls = new QListWidget(this);
    lstSylls->setObjectName(QStringLiteral("lstSylls"));
    lstSylls->setAccessibleName(QStringLiteral("Syllables"));
    lstSylls->setGeometry(ui::twipsRect(120, 3960, 6015, 2400));
    // One entry at most can be selected, which the commands that work on "the selected syllable"
    // rely on.
    lstSylls->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt may then measure one entry and use its size for the whole list, which keeps long songs
    // quick to lay out. It holds only while the delegate gives every entry the same size.
    lstSylls->setUniformItemSizes(true);
    // A view does not own its delegate; the list is passed as parent so that the delegate is
    // deleted with it.
    lstSylls->setItemDelegate(new ui::SyllableListDelegate(lstSylls));
    // The amounts in this text (10 and 100 ms, 3 s, 120 ms) are plain words, not taken from the
    // code that applies them. Changing one there means changing it here.
    lstSylls->setToolTip(QStringLiteral(
        "Double-click a syllable, or press Enter, to edit it. Ctrl+Left and Ctrl+Right move its time 10 ms earlier or "
        "later, "
        "Ctrl+Shift+Left and Ctrl+Shift+Right 100 ms. Ctrl+Space plays it, up to the next syllable. Ctrl+Enter "
        "times again from it on, the song starting 3 s before the syllable before it. Ctrl+S snaps its time to "
        "where a sound of the song starts, within 120 ms; Ctrl+Shift+S puts back the time it had before a "
        "snap (a press's own time, when the press was snapped)."));
    // A tool tip needs the mouse, so its text is repeated as the description for screen readers.
    // Copying it from the tool tip keeps the two alike; it must come after setToolTip.
    lstSylls->setAccessibleDescription(lstSylls->toolTip());

    // Two rows of three buttons in columns at 120, 1920 and 4680. The Alt letters of the window's
    // buttons are A, D, S, C, R, N and E; a new button needs another one, since Qt does not press
    // a button whose letter is shared.
    cmdDel = button(this, "cmdDel", QStringLiteral("&Delete syllable"), QStringLiteral("Delete syllable"),
                    ui::twipsRect(120, 6480, 1575, 375));
    cmdStart = button(this, "cmdStart", QStringLiteral("&START..."), QStringLiteral("Start timing"),
                      ui::twipsRect(1920, 6480, 2535, 375));
    cmdCancel = button(this, "cmdCancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel"),
                       ui::twipsRect(4680, 6480, 1455, 375));
    cmdClear = button(this, "cmdClear", QStringLiteral("Clea&r all syllalbles"), QStringLiteral("Clear all syllables"),
                      ui::twipsRect(120, 6840, 1575, 375));
    cmdNext = button(this, "cmdNext", QStringLiteral("&NEXT SYLLABLE !"), QStringLiteral("Next syllable"),
                     ui::twipsRect(1920, 6840, 2535, 375));
    cmdStart->setToolTip(
        QStringLiteral("Plays the song to time every syllable. Ctrl+Enter times from the selected syllable on."));
    cmdStart->setAccessibleDescription(cmdStart->toolTip());
    // A press means something only while a pass runs, and none does when the window opens.
    cmdNext->setEnabled(false);
    cmdNext->setToolTip(
        QStringLiteral("Press when the next syllable is sung (or press Enter). Backspace takes the last press back."));
    cmdNext->setAccessibleDescription(cmdNext->toolTip());
    // The doubled && shows as one ampersand; the single & makes E the Alt letter.
    cmdSave = button(this, "cmdSave", QStringLiteral("Save && &Exit"), QStringLiteral("Save and exit"),
                     ui::twipsRect(4680, 6840, 1455, 375));

    chkIndep = new QCheckBox(
        QStringLiteral("Create file independent SBT file (check this only if you want to share the file)"), this);
    chkIndep->setObjectName(QStringLiteral("chkIndep"));
    chkIndep->setAccessibleName(QStringLiteral("Create file independent SBT file"));
    chkIndep->setToolTip(QStringLiteral(
        "This option should ONLY be checked if you don't know which file extension the associated sound file will "
        "have. If checked, the program writes a neutral SBT header."));
    chkIndep->setAccessibleDescription(chkIndep->toolTip());
    chkIndep->setGeometry(ui::twipsRect(120, 7320, 6015, 255));
    // Starts unchecked at each opening. exportLyrics reads the box too: checked, the exported
    // header gets the neutral tag instead of one made from the audio file's name.
    chkIndep->setChecked(false);

    // A screen too small for the window (a large scale factor) scrolls it instead.
    ui::fitToScreen(*this);

    // Tab goes from the file to the header, then the syllables, then the buttons, in
    // reading order; the focus starts in txtFile.
    QWidget* const order[] = {txtFile,  cmdBrowse, txtSongname, txtAuthor, txtCYear, txtWriter, txtSyll, cmdAdd,
                              lstSylls, cmdDel,    cmdClear,    cmdStart,  cmdNext,  cmdCancel, cmdSave, chkIndep};
    // Links each control to the one after it, so 16 controls make 15 links. The order has to be
    // spelt out because creation order differs: cmdCancel is made before cmdClear and cmdNext. A
    // new control belongs in this array, at its place in reading order.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
    // Comes after every caption, font and place is set, since the fit depends on all three.
    // findChildren also descends into the frame, so its labels and boxes are included.
    for (QWidget* caption : findChildren<QWidget*>()) shrinkFontToFit(*caption);
    // With this reason QLineEdit does not select its text, as it would when reached by Tab.
    txtFile->setFocus(Qt::OtherFocusReason);
}

}  // namespace syllabeat::editor
