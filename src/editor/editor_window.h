#pragma once
// EditorWindow, the editor window: the song's header, its syllables one list entry each, the
// commands that add, delete and clear them, the timing pass, the edit dialog's door, save
// and cancel. Created afresh at each opening; what lives longer is in EditorState.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "analysis/start_evidence.h"
#include "disk_fingerprint.h"
#include "editor_state.h"
#include "press_clock.h"
#include "press_history.h"
#include "save_report.h"
#include "song_snapshot.h"
#include "syllable_keys.h"
#include "syllable_preview.h"
#include "timing_pass.h"

class QCheckBox;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QShortcut;

namespace syllabeat::interchange {
struct Song;
}
namespace syllabeat::lyrics {
struct LyricsHeader;
}
namespace syllabeat::media {
class MediaPlayer;
}
namespace syllabeat::ui {
class FileDialogs;
class MessageBoxes;
}  // namespace syllabeat::ui

namespace syllabeat::editor {

class SongAnalysis;
class SyllableDialog;
class InputTap;

class EditorWindow final : public QDialog {
    Q_OBJECT
public:
    // importFile: a song of another tool the player shows, taken into the list at once (every
    // part of a duet, as the player shows it) instead of what the file box's lyrics file holds.
    EditorWindow(QWidget* owner, const QString& playerFileText, media::MediaPlayer& player, EditorState& state,
                 ui::MessageBoxes& boxes, ui::FileDialogs& dialogs, const QString& importFile = QString());
    ~EditorWindow() override;

    // The controls; each name is also the widget's objectName, which tests and screen
    // readers find it by.
    QLineEdit* txtFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLineEdit* txtSongname = nullptr;
    QLineEdit* txtAuthor = nullptr;
    QLineEdit* txtCYear = nullptr;
    QLineEdit* txtWriter = nullptr;
    QLineEdit* txtSyll = nullptr;
    QPushButton* cmdAdd = nullptr;
    QListWidget* lstSylls = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdSave = nullptr;
    QCheckBox* chkIndep = nullptr;

    ui::MessageBoxes& messageBoxes() { return m_boxes; }

    // The state of the timing pass, as cmdStart's caption carries it.
    PassState passState() const;

    // Index of the selected list entry, -1 when none is selected.
    int selectedEntry() const;

    // Stores the open edit dialog's text and time, both as texts, in the slot of the entry it
    // edits. The dialog has checked that the code page holds its text.
    void overtake();

    // The commands, as the buttons and keys run them.
    // False when the syllable could not be added (the box keeps it, a message says why).
    // Add takes the box as it stands; a syllable key (Space, -, Enter) ends the box's text
    // with its suffix and splits a line of Chinese or Japanese into a syllable per character.
    bool add();
    bool addByKey(SyllableKey key);
    void deleteSelected();
    void clearAll();
    void browse();
    void editSelected();
    void saveAndExit();
    void cancel();
    void startClicked();
    void nextClicked();
    // Backspace while the pass runs: the last press's syllable gets back the time it had
    // before, and the bar and SylPos step back to the syllable timed before it.
    void takeBackPress();
    // Ctrl(+Shift)+Left / Right in the list: moves the selected syllable's time by stepMs.
    void nudgeSelected(double stepMs);
    // Ctrl+Enter with no pass running: a pass that times from the selected entry on, the
    // song playing from a little before the syllable timed before it.
    void timeFromHere();
    // Ctrl+S in the list: the selected syllable's time onto where it starts in the song, within
    // 120 ms and between its neighbours; nothing when there is none or the onsets are not
    // found yet.
    void snapSelected();
    // Ctrl+Shift+S in the list: a syllable still at the time a snap gave it gets back the
    // time it had before (a press's own time, after the lag).
    void unsnapSelected();
    // "Shift times…": asks by how much and from where, then moves those times.
    void shiftTimes();
    // Ctrl+Space in the list: plays the selected syllable, from its time to the next one's.
    void hearSelected();
    // The song's sound and onsets as the background reading has them so far.
    const SongAnalysis& songAnalysis() const { return *m_analysis; }
    // The stretch Ctrl+Space plays; running while it plays.
    SyllablePreview& preview() { return m_preview; }
    // The list's context menu: the lyrics of another karaoke tool's file into the window,
    // and the window's song out to such a file (editor_window_menu.cpp).
    void importLyrics();
    void exportLyrics();

    // Closing without saving (Escape, Cancel, the close box): asks first when the window
    // holds changes, and stays open unless the user lets them go.
    void reject() override;
    // Shown with the caret at the end of the file box's name, none of it selected.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void wireEvents();
    bool addSyllables(const QStringList& syllables);
    // An input method's commit into the syllable box, its syllable keys handled as typed ones.
    bool takeCommit(const QInputMethodEvent& event);
    void load(const QString& playerFileText);
    // Offers the lyrics of another karaoke tool that lie beside the audio file in txtFile.
    void offerImport();
    // Takes the file the window was opened to import; an unreadable one is said and left out.
    void importGiven();
    // Fills the header boxes, slots 1..N and the list from the song, as a loaded file would.
    void takeImport(const interchange::Song& song);
    // Slots records+1 to the last become empty, as at the start of the run: a syllable added
    // later has no time until it is timed for this song.
    void clearSlotsAbove(int records);
    // The header boxes from header, and the list anew from slots 1..records of the table.
    void showSong(const lyrics::LyricsHeader& header, int records);
    // The header boxes' texts in the lyrics file's code page; what a box holds that the code
    // page cannot is added to refused. The tag is left empty.
    lyrics::LyricsHeader headerFromBoxes(std::vector<HeaderRefusal>& refused) const;
    // The audio file the file box names, as it is spelt on disk; empty when none exists.
    QString songPath() const;
    // Reads the song the file box names in the background, for the edit dialog's waveform.
    void analyseSong();
    // The window's song as it stands now, to compare with m_loaded.
    SongSnapshot snapshot() const;
    // True when nothing changed since the load, or the user agrees to lose the changes.
    bool mayDiscard();
    void showSaveFailure(const lyrics::WriteReport& report);
    // True when lyricsFile is what the editor read (or absent), or the user lets it go.
    bool mayOverwrite(const QString& lyricsFile);
    void showPassState(PassState state);
    void setDefaultButton(DefaultButton button);
    QPushButton* defaultButton() const;
    // The button Enter presses: the focused one, else the default one.
    QPushButton* enterButton() const;
    void showStartError(const QString& detail = {});
    // START with text in the syllable box asks whether to add it first; false when it was to
    // be added and could not be.
    bool mayStartWithSyllableBox();
    // Gives the player the song and starts a pass whose first press times entry firstEntry,
    // the song heard from fromSeconds.
    void beginPass(int firstEntry, double fromSeconds);
    // The file box's audio file as the disk names it (the box may differ in letter case).
    QString audioFileName() const;
    void selectEntry(int index);
    // After the edit dialog: the focus in the list, on the entry edited (none: -1).
    void returnToList(int entry);
    // The earliest time a press may give slot's syllable: the previous syllable's time, or
    // where the pass started.
    double pressFloorMs(int slot) const;
    // The onsets presses snap to: none unless the user wants it and they are found.
    std::shared_ptr<const analysis::StartEvidence> snapOnsets() const;
    // Slot's time in the table and its entry.
    void showSlotTime(int slot, double timeMs);
    bool mayPressNext(QObject* receiver, const QEvent& event) const;
    // Enter in the list opens the selected syllable's dialog, as a double-click does.
    bool opensSelected(const QKeyEvent& key) const;

    media::MediaPlayer& m_player;
    EditorState& m_state;
    ui::MessageBoxes& m_boxes;
    ui::FileDialogs& m_dialogs;
    PressClock m_pressClock;
    // The presses of the running pass, for Backspace.
    PressHistory m_presses;
    QShortcut* m_takeBackKey = nullptr;
    // Ctrl+Enter on the main keys and on the keypad; not while a pass runs, where Enter
    // with or without Ctrl presses NEXT SYLLABLE.
    QShortcut* m_fromHereKeys[2] = {nullptr, nullptr};
    SyllablePreview m_preview;
    // Declared after the clock it feeds, so it stops listening before the clock goes.
    std::unique_ptr<InputTap> m_inputTap;
    // The song's sound, read while the user works; stopped and joined with the window.
    std::unique_ptr<SongAnalysis> m_analysis;
    // What the load put in the window; closing without saving compares with it.
    SongSnapshot m_loaded;
    QString m_importFile;  // the song of another tool to take at the load, if any
    // The lyrics file as the load found it (as the last save left it); Save & Exit asks before
    // overwriting another program's changes.
    DiskFingerprint m_readFile;
    // The encoding of the lyrics file the load read: a UTF-8 file stays UTF-8 when saved.
    lyrics::FileEncoding m_readEncoding = lyrics::FileEncoding::Choose;
    // The edit dialog while it is open; it registers itself.
    SyllableDialog* m_editDialog = nullptr;
    // The list's context menu: built once, with every entry, by buildListMenu.
    void buildListMenu();
    void showListMenuFromKeyboard();
    QMenu* m_listMenu = nullptr;
    friend class SyllableDialog;
};

}  // namespace syllabeat::editor
