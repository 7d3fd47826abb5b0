// The list's context menu of EditorWindow, and its commands that bring lyrics in from the files
// of other karaoke tools and take them out to such files.
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

#include "audio_types.h"
#include "duet_part_dialog.h"
#include "editor_window.h"
#include "encoding_dialog.h"
#include "interchange/song.h"
#include "lyrics/file_names.h"
#include "lyrics_transfer.h"
#include "midi_encoding.h"
#include "save_report.h"
#include "tap_calibration_dialog.h"
#include "timing_settings.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"
#include "ui/modal_return.h"

namespace syllabeat::editor {

// Needs lstSylls, so buildControls has to run first. The menu is a child of the window and is
// reused at each opening, so whatever an entry depends on is checked when it is triggered, not
// when the menu is shown.
void EditorWindow::buildListMenu() {
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("mnuList"));
    m_listMenu->setToolTipsVisible(true);  // the snap entry says what Ctrl+Shift+S undoes
    QAction* importAction = m_listMenu->addAction(QStringLiteral("&Import lyrics…"));
    importAction->setObjectName(QStringLiteral("actImportLyrics"));
    connect(importAction, &QAction::triggered, this, &EditorWindow::importLyrics);
    QAction* exportAction = m_listMenu->addAction(QStringLiteral("&Export lyrics…"));
    exportAction->setObjectName(QStringLiteral("actExportLyrics"));
    connect(exportAction, &QAction::triggered, this, &EditorWindow::exportLyrics);
    m_listMenu->addSeparator();
    QAction* shiftAction = m_listMenu->addAction(QStringLiteral("&Shift times…"));
    shiftAction->setObjectName(QStringLiteral("actShiftTimes"));
    connect(shiftAction, &QAction::triggered, this, &EditorWindow::shiftTimes);
    QAction* calibrateAction = m_listMenu->addAction(QStringLiteral("&Calibrate taps…"));
    calibrateAction->setObjectName(QStringLiteral("actCalibrateTaps"));
    calibrateAction->setToolTip(
        QStringLiteral("Measure how late you press after a sound, to take it off your presses"));
    connect(calibrateAction, &QAction::triggered, this, [this] {
        if (passState() == PassState::Running) return;  // the clicks would take the song away
        // The calibration is handed the same player the preview uses, so a syllable still playing
        // is stopped first.
        m_preview.stop();
        calibrateTaps(this, m_player);
    });
    QAction* snapAction = m_listMenu->addAction(QStringLiteral("Snap &presses to onsets"));
    snapAction->setObjectName(QStringLiteral("actSnapPresses"));
    snapAction->setCheckable(true);
    // Set before toggled is connected, so showing the stored setting does not write it back. From
    // then on each click stores the new state at once.
    snapAction->setChecked(snapPressesToOnsets());
    snapAction->setToolTip(
        QStringLiteral("Each NEXT SYLLABLE press moves to where a sound of the song starts, when one is within "
                       "120 ms. Ctrl+Shift+S in the list puts a syllable back to its press's own time. On a song "
                       "that plays nearly as loud between its syllables as in them, or holds no voice, presses stay "
                       "where the lag puts them."));
    connect(snapAction, &QAction::toggled, this, [](bool on) { setSnapPressesToOnsets(on); });

    lstSylls->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a list the signal's point is in the viewport's coordinates, hence the mapping through
    // viewport() and not through the list. popup returns at once, and the chosen entry arrives
    // later through its triggered signal.
    connect(lstSylls, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_listMenu->popup(lstSylls->viewport()->mapToGlobal(at)); });
}

void EditorWindow::showListMenuFromKeyboard() {
    // Beside the entry with the focus, where the eye already is; the list's corner without one.
    const QListWidgetItem* current = lstSylls->currentItem();
    // The bottom left corner puts the menu under the entry, whose text stays readable.
    const QPoint at = current ? lstSylls->visualItemRect(current).bottomLeft() : QPoint(0, 0);
    m_listMenu->popup(lstSylls->viewport()->mapToGlobal(at));
}

// Reads and asks everything first and changes the window only at takeImport, so each return before
// it leaves the list, the header and the presses as they were.
void EditorWindow::importLyrics() {
    ui::OpenFileRequest request;
    request.title = QStringLiteral("Import lyrics");
    request.filter = importFilter();
    request.directory = existingFolderOf(txtFile->text());
    const QString path = m_dialogs.getOpenFileName(this, request);
    if (path.isEmpty()) return;

    lyrics::Result<interchange::Song> read = readLyricsToImport(path);
    // A file with several parts is read twice: once to learn which parts there are, then again for
    // the part chosen in the dialog. A file with a single part skips the question.
    if (read && read->parts.size() > 1) {
        DuetPartDialog which(this, QFileInfo(path).fileName(), read->parts);
        if (ui::execModal(which) != QDialog::Accepted) return;
        read = readLyricsToImport(path, interchange::ImportOptions{which.chosenPart()});
    }
    // read is handed over and may hold a different result afterwards, which is why failure is
    // tested only below. A failed first read skips both questions and ends up at that same test.
    if (read && asksForEncoding(path.toStdString(), *read) && !askMidiEncoding(this, path.toStdString(), {}, read)) {
        return;
    }
    if (!read) {
        m_boxes.ask(this, importUnreadable(path, read.error()));
        return;
    }
    // A reference into read, so read must not be assigned again from here on.
    const interchange::Song& song = read.value();
    if (song.syllables.empty()) {
        m_boxes.ask(this, importHoldsNothing(path));
        return;
    }
    const bool replacing = lstSylls->count() > 0;
    // An empty list has nothing to lose and is filled without asking. With 40 entries the question
    // names the 40, and any answer but Yes keeps them.
    if (replacing && m_boxes.ask(this, replaceQuestion(path, lstSylls->count(), song)) != ui::MessageAnswer::Yes) {
        return;
    }
    takeImport(song);
    m_presses.clear();  // the presses timed syllables that are gone
    // A replacement showed the warnings with its question already.
    if (!replacing && !song.warnings.empty()) m_boxes.ask(this, importedWithWarnings(path, song));
}

// Writes the song as the window holds it, saved or not, and changes nothing in the window.
void EditorWindow::exportLyrics() {
    // The header as Save & Exit forms it, so the exported song is the one a save would keep.
    std::vector<HeaderRefusal> refused;
    lyrics::LyricsHeader header = headerFromBoxes(refused);
    if (!refused.empty()) {
        m_boxes.ask(this, exportHeaderRefused(refused));
        return;
    }
    const std::string audio = txtFile->text().toStdString();
    // headerFromBoxes leaves the tag empty, so it has to be filled in here before the song is
    // formed.
    header.Tag = chkIndep->isChecked() ? std::string(lyrics::kNeutralTag) : interchange::tagForAudio(audio);
    // The syllables come from the table, not from the list's texts; the list only gives their
    // number. With 3 entries, slots 1 to 3 are taken and anything above is left out.
    const interchange::Song song = interchange::songFromTable(header, m_state.Sylls, lstSylls->count(), audio);

    ui::SaveFileRequest request;
    request.title = QStringLiteral("Export lyrics");
    request.filter = exportFilter();
    request.fileNames = exportFileNames(txtFile->text(), txtSongname->text());
    const ui::SaveFileChoice chosen = m_dialogs.getSaveFileName(this, request);
    if (chosen.path.isEmpty()) return;
    // A returned message means the export failed and is shown; on success there is none, and the
    // command ends silently.
    if (const std::optional<ui::MessageRequest> failure = exportLyricsTo(song, exportFormatOf(chosen), chosen.path)) {
        m_boxes.ask(this, *failure);
    }
}

}  // namespace syllabeat::editor
