#include "editor_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

#include "audio_types.h"
#include "duet_part_dialog.h"
#include "editor/song_analysis.h"
#include "editor_messages.h"
#include "editor_tag.h"
#include "encoding_dialog.h"
#include "entry_items.h"
#include "import_offer.h"
#include "input_tap.h"
#include "interchange/song.h"
#include "list_entry.h"
#include "lyrics/file_names.h"
#include "lyrics/lyrics_file.h"
#include "lyrics_transfer.h"
#include "media/media_player.h"
#include "midi_encoding.h"
#include "onset_snap.h"
#include "press_dating.h"
#include "refused_character.h"
#include "save_report.h"
#include "shift_times_dialog.h"
#include "syllable_dialog.h"
#include "syllable_keys.h"
#include "syllable_range.h"
#include "syllable_split.h"
#include "tap_calibration_dialog.h"
#include "time_nudge.h"
#include "time_shift.h"
#include "timing_settings.h"
#include "ui/code_page_text.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"
#include "ui/modal_return.h"

namespace syllabeat::editor {

EditorWindow::EditorWindow(QWidget* owner, const QString& playerFileText, media::MediaPlayer& player,
                           EditorState& state, ui::MessageBoxes& boxes, ui::FileDialogs& dialogs,
                           const QString& importFile)
    : QDialog(owner),
      m_player(player),
      m_state(state),
      m_boxes(boxes),
      m_dialogs(dialogs),
      m_pressClock(player),
      m_preview(player),
      m_analysis(std::make_unique<SongAnalysis>()),
      m_importFile(importFile) {
    setObjectName(QStringLiteral("frmCreate"));
    setModal(true);
    buildControls();
    wireEvents();
    load(playerFileText);
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // Showing gives the file box the focus as a Tab would, which selects its text; a user who
    // starts typing the song's name would replace the audio file's name with it.
    if (visible && focusWidget() == txtFile) txtFile->end(false);
}

void EditorWindow::wireEvents() {
    connect(cmdAdd, &QPushButton::clicked, this, [this] { add(); });
    connect(cmdDel, &QPushButton::clicked, this, &EditorWindow::deleteSelected);
    connect(cmdClear, &QPushButton::clicked, this, &EditorWindow::clearAll);
    connect(cmdBrowse, &QPushButton::clicked, this, &EditorWindow::browse);
    connect(cmdSave, &QPushButton::clicked, this, &EditorWindow::saveAndExit);
    connect(cmdCancel, &QPushButton::clicked, this, &EditorWindow::cancel);
    connect(cmdStart, &QPushButton::clicked, this, &EditorWindow::startClicked);
    connect(cmdNext, &QPushButton::clicked, this, &EditorWindow::nextClicked);
    // Enabled only while the pass runs; text boxes keep Backspace for their text.
    m_takeBackKey = new QShortcut(QKeySequence(Qt::Key_Backspace), this);
    m_takeBackKey->setEnabled(false);
    connect(m_takeBackKey, &QShortcut::activated, this, &EditorWindow::takeBackPress);
    const QKeySequence fromHere[] = {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)};
    for (int i = 0; i < 2; ++i) {
        m_fromHereKeys[i] = new QShortcut(fromHere[i], this);
        connect(m_fromHereKeys[i], &QShortcut::activated, this, &EditorWindow::timeFromHere);
    }
    connect(txtFile, &QLineEdit::textChanged, this, &EditorWindow::analyseSong);
    connect(txtSyll, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text == QLatin1String("-")) txtSyll->clear();
    });
    buildListMenu();
    txtSyll->installEventFilter(this);
    lstSylls->installEventFilter(this);
    lstSylls->viewport()->installEventFilter(this);
    // Presses of NEXT SYLLABLE are timed where their input first reaches the program.
    m_inputTap = std::make_unique<InputTap>([this](QObject* receiver, const QEvent& event) {
        if (mayPressNext(receiver, event)) m_pressClock.capture(static_cast<const QInputEvent&>(event));
    });
}

// ---------------------------------------------------------------------------------------
// Load

void EditorWindow::load(const QString& playerFileText) {
    if (!playerFileText.isEmpty()) txtFile->setText(playerFileText);
    QString name = txtFile->text();
    if (name.startsWith(QLatin1Char('"'))) {
        name = name.size() >= 2 ? name.mid(1, name.size() - 2) : QString();
        txtFile->setText(name);
    }

    lstSylls->clear();
    txtSongname->clear();
    txtCYear->clear();
    txtAuthor->clear();
    txtWriter->clear();
    m_readEncoding = lyrics::FileEncoding::Choose;
    // The table lives for the whole run; what an earlier song left in it must not give this
    // song's new syllables their times.
    clearSlotsAbove(0);
    m_loaded = snapshot();
    if (txtFile->text().isEmpty()) return;

    // Read only: opening the editor writes nothing (Save & Exit makes the file), and a song
    // in a folder we may not write to still shows its lyrics. A file that cannot be read
    // leaves the window as it is: the file box still names the audio file, the header boxes
    // and the list stay empty.
    const std::string lyricsName = lyrics::LyricsFileName(txtFile->text().toStdString());
    m_readFile.take(QString::fromStdString(lyrics::resolveExistingName(lyricsName)));
    const lyrics::Result<lyrics::ReadOutcome> read =
        lyrics::ReadLyricsFile(lyricsName, lyrics::ReadMode::Player, m_state.Sylls);
    if (!read) {
        // Lyrics taken from another tool are not saved yet: they count as a change.
        if (!m_importFile.isEmpty())
            importGiven();
        else if (hasNoLyricsFile(txtFile->text().toStdString()))
            offerImport();
        return;
    }
    const lyrics::ReadOutcome& outcome = read.value();
    clearSlotsAbove(outcome.records);
    m_readEncoding = outcome.encoding;

    const TagEffect tag = applyTag(txtFile->text(), outcome.header.Tag);
    if (tag.neutral) chkIndep->setChecked(true);
    txtFile->setText(tag.fileBox);

    showSong(outcome.header, outcome.records);
    m_loaded = snapshot();
    if (!m_importFile.isEmpty())
        importGiven();
    else if (holdsNoLyrics(outcome))
        offerImport();
}

void EditorWindow::importGiven() {
    QWidget* parent = isVisible() ? static_cast<QWidget*>(this) : parentWidget();
    const lyrics::Result<interchange::Song> song =
        readLyricsToImport(m_importFile, interchange::ImportOptions{interchange::kAllParts});
    if (!song.ok()) {
        m_boxes.ask(parent, importUnreadable(m_importFile, song.error()));
        return;
    }
    takeImport(song.value());
}

QString EditorWindow::songPath() const {
    const QString path = audioFileName();
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

void EditorWindow::analyseSong() { m_analysis->analyse(songPath()); }

void EditorWindow::clearSlotsAbove(int records) {
    for (int slot = records + 1; slot <= lyrics::kLastSlot; ++slot) {
        m_state.Sylls.SetText(slot, lyrics::SlotValue{});
        m_state.Sylls.SetTime(slot, lyrics::SlotValue{});
    }
}

void EditorWindow::showSong(const lyrics::LyricsHeader& header, int records) {
    txtSongname->setText(ui::shownText(header.Songname));
    txtCYear->setText(ui::shownText(header.CYear));
    txtAuthor->setText(ui::shownText(header.Author));
    txtWriter->setText(ui::shownText(header.Writer));

    QStringList entries;
    entries.reserve(records);
    for (int slot = 1; slot <= records; ++slot) {
        entries.append(loadedEntry(*m_state.Sylls.TextAt(slot), *m_state.Sylls.TimeAt(slot)));
    }
    lstSylls->clear();
    appendEntries(*lstSylls, entries);
}

void EditorWindow::offerImport() {
    const std::string audio = txtFile->text().toStdString();
    ImportSearch search = searchLyricsBeside(audio);
    // The load runs before the window shows; its boxes then stand over the player window.
    QWidget* parent = isVisible() ? static_cast<QWidget*>(this) : parentWidget();
    if (!search.offer) {
        if (search.failed) m_boxes.ask(parent, importRefused(audio, *search.failed));
        return;
    }
    ImportOffer& offer = *search.offer;
    if (offer.song.parts.size() > 1) {
        // A duet: the question then counts the syllables of the part chosen.
        DuetPartDialog which(parent, QFileInfo(QString::fromStdString(offer.path)).fileName(), offer.song.parts);
        if (which.exec() != QDialog::Accepted) return;
        if (const std::optional<UnimportedFile> failed = takePart(offer, which.chosenPart())) {
            m_boxes.ask(parent, importRefused(audio, *failed));
            return;
        }
    }
    if (asksForEncoding(offer.path, offer.song)) {
        lyrics::Result<interchange::Song> read(offer.song);
        if (!askMidiEncoding(parent, offer.path, {}, read)) return;
        if (!read) {
            m_boxes.ask(parent, importRefused(audio, UnimportedFile{offer.path, read.error()}));
            return;
        }
        offer.song = std::move(read).value();
    }
    if (m_boxes.ask(parent, importQuestion(audio, offer)) != ui::MessageAnswer::Yes) return;
    takeImport(offer.song);
}

void EditorWindow::takeImport(const interchange::Song& song) {
    // Nothing is written here: the lyrics file is made by Save & Exit, as for typed syllables.
    const int records = interchange::fillTable(song, m_state.Sylls);
    clearSlotsAbove(records);
    showSong(song.header, records);
}

// ---------------------------------------------------------------------------------------
// Entering syllables

int EditorWindow::selectedEntry() const {
    const QList<QListWidgetItem*> selected = lstSylls->selectedItems();
    return selected.isEmpty() ? -1 : lstSylls->row(selected.first());
}

void EditorWindow::selectEntry(int index) {
    if (index < 0 || index >= lstSylls->count()) {
        lstSylls->clearSelection();
        return;
    }
    lstSylls->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    lstSylls->scrollToItem(lstSylls->item(index));
}

bool EditorWindow::add() { return addSyllables({syllableFromBox(txtSyll->text())}); }

bool EditorWindow::addByKey(SyllableKey key) {
    // A line of Chinese or Japanese becomes a syllable per character.
    return addSyllables(syllablesOf(syllableFromBox(txtSyll->text() + suffixFor(key))));
}

bool EditorWindow::addSyllables(const QStringList& syllables) {
    // Nothing is added unless all of them can be.
    const int first = lstSylls->count() + 1;
    if (first + syllables.size() - 1 > lyrics::kMaxRecords) {
        m_boxes.ask(this, messages::tableFull(lyrics::kMaxRecords));
        return false;
    }
    std::vector<std::string> stored;
    for (const QString& syllable : syllables) {
        lyrics::Result<std::string> bytes = ui::storedText(syllable);
        if (!bytes) {
            const QString character = refusedCharacter(syllable).value_or(QString::fromStdString(bytes.error()));
            m_boxes.ask(this, messages::characterRefused(QStringLiteral("The syllable"), character));
            return false;
        }
        stored.push_back(std::move(bytes).value());
    }
    for (qsizetype k = 0; k < syllables.size(); ++k) {
        appendEntry(*lstSylls, syllables[k]);
        m_state.Sylls.SetText(first + static_cast<int>(k), lyrics::SlotValue::fromText(std::move(stored[k])));
    }
    // The key that ended the syllable never reaches the box (its event is taken), so there
    // is no character of it to wait for before emptying the box.
    txtSyll->clear();
    selectEntry(lstSylls->count() - 1);
    return true;
}

void EditorWindow::deleteSelected() {
    const int k = selectedEntry();
    if (k < 0) {
        m_boxes.ask(this, messages::noSyllableSelected());
        return;
    }
    if (m_boxes.ask(this, messages::confirmDelete()) != ui::MessageAnswer::Yes) return;
    m_state.Sylls.DeleteSlot(k + 1);
    delete lstSylls->takeItem(k);
    m_presses.clear();  // the slots the presses timed have moved
}

void EditorWindow::clearAll() {
    if (m_boxes.ask(this, messages::confirmClearAll()) != ui::MessageAnswer::Yes) return;
    m_state.Sylls.ClearSlots(lstSylls->count());
    lstSylls->clear();
    m_presses.clear();
    m_player.stop();
}

void EditorWindow::browse() {
    ui::OpenFileRequest request;
    request.title = QStringLiteral("Select associated Audio file...");
    request.filter = audioFilter();
    request.defaultExtension = QStringLiteral("mp3");
    request.fileName = QString();
    request.directory = existingFolderOf(txtFile->text());
    const QString name = m_dialogs.getOpenFileName(this, request);
    if (name.isEmpty()) return;
    if (isOfferedAudioName(name)) {
        txtFile->setText(name);
        // Only into a window still empty: Browse leaves what was entered as it is.
        if (lstSylls->count() == 0 && txtSongname->text().isEmpty() && txtCYear->text().isEmpty() &&
            txtAuthor->text().isEmpty() && txtWriter->text().isEmpty() && hasNoLyricsFile(name.toStdString())) {
            offerImport();
        }
    } else {
        m_boxes.ask(this, messages::unsupportedFileType());
    }
}

// ---------------------------------------------------------------------------------------
// The edit dialog

void EditorWindow::editSelected() {
    setEnabled(false);
    const int k = selectedEntry();
    bool timed = false;
    if (k >= 0) {
        const std::optional<double> time = lyrics::AsNumber(*m_state.Sylls.TimeAt(k + 1));
        timed = time && *time > 0;
    }
    if (!timed && m_boxes.ask(this, messages::nothingToEdit()) != ui::MessageAnswer::Yes) {
        setEnabled(true);
        returnToList(k);
        return;
    }
    SyllableDialog dialog(*this);
    ui::execModal(dialog);
    setEnabled(true);  // the dialog has done so already; a dialog closed otherwise must not leave us disabled
    returnToList(k);
}

void EditorWindow::returnToList(int entry) {
    // Disabling the window took the focus from whatever held it; the keys that work on the
    // edited syllable (the nudges, Ctrl+Space) are the list's.
    lstSylls->setFocus(Qt::OtherFocusReason);
    if (entry >= 0) selectEntry(entry);
}

void EditorWindow::overtake() {
    if (!m_editDialog) return;
    const int slot = m_editDialog->currsyll + 1;
    lyrics::Result<std::string> text = ui::storedText(m_editDialog->syllableText());
    lyrics::Result<std::string> time = ui::storedText(m_editDialog->syllableTime());
    if (!text || !time) return;
    m_state.Sylls.SetText(slot, lyrics::SlotValue::fromText(std::move(text).value()));
    m_state.Sylls.SetTime(slot, lyrics::SlotValue::fromText(std::move(time).value()));
}

// ---------------------------------------------------------------------------------------
// Save and cancel

lyrics::LyricsHeader EditorWindow::headerFromBoxes(std::vector<HeaderRefusal>& refused) const {
    lyrics::LyricsHeader header;
    header.Songname = convertHeaderBox(*txtSongname, QStringLiteral("The song's name"), refused);
    header.CYear = convertHeaderBox(*txtCYear, QStringLiteral("The copyright / year"), refused);
    header.Author = convertHeaderBox(*txtAuthor, QStringLiteral("The artist"), refused);
    header.Writer = convertHeaderBox(*txtWriter, QStringLiteral("The \"Edited / entered by\" box"), refused);
    return header;
}

void EditorWindow::saveAndExit() {
    std::vector<HeaderRefusal> refused;
    const lyrics::LyricsHeader header = headerFromBoxes(refused);  // the writer takes the tag from the file name
    if (!refused.empty()) {
        m_boxes.ask(this, messages::savingError(headerRefusalHeadline(refused), headerRefusalDetail(refused)));
        return;
    }
    const std::string audio = txtFile->text().toStdString();
    const bool neutral = chkIndep->isChecked();
    const int records = lstSylls->count();
    const lyrics::WriteReport check = lyrics::CheckLyricsWrite(audio, neutral, header, m_state.Sylls, records);
    if (!check.ok()) {
        showSaveFailure(check);
        return;
    }
    const QString lyricsFile = QString::fromStdString(check.fileName);
    if (!mayNameLyricsFile(txtFile->text(), neutral)) {
        m_boxes.ask(this, messages::savingError(unofferedAudioHeadline(txtFile->text(), lyricsFile),
                                                unofferedAudioDetail(lyricsFile)));
        return;
    }
    if (!mayOverwrite(lyricsFile)) return;
    const lyrics::WriteReport report =
        lyrics::WriteLyricsFile(audio, neutral, header, m_state.Sylls, records, m_readEncoding);
    if (!report.ok()) {
        showSaveFailure(report);
        return;
    }
    m_readFile.take(QString::fromStdString(report.fileName));  // what is on disk now is the editor's
    accept();
}

void EditorWindow::showSaveFailure(const lyrics::WriteReport& report) {
    m_boxes.ask(this, messages::savingError(writeFailureHeadline(report, txtFile->text()),
                                            writeFailureDetail(report, m_state.Sylls)));
}

bool EditorWindow::mayOverwrite(const QString& lyricsFile) {
    const DiskChange change = m_readFile.changeAt(lyricsFile);
    if (change == DiskChange::None) return true;
    const ui::MessageRequest question =
        messages::lyricsFileChangedOnDisk(QFileInfo(lyricsFile).fileName(), lyricsFile, change == DiskChange::Changed);
    return m_boxes.ask(this, question) == ui::MessageAnswer::Yes;
}

void EditorWindow::cancel() {
    if (!mayDiscard()) return;
    m_preview.stop();
    m_player.stop();
    QDialog::reject();
}

void EditorWindow::reject() {
    // The close box comes here; it leaves the song playing, as Save & Exit does.
    if (!mayDiscard()) return;
    QDialog::reject();
}

SongSnapshot EditorWindow::snapshot() const {
    const QStringList header{txtSongname->text(), txtCYear->text(), txtAuthor->text(), txtWriter->text()};
    return takeSnapshot(txtFile->text(), chkIndep->isChecked(), header, m_state.Sylls, lstSylls->count());
}

bool EditorWindow::mayDiscard() {
    if (snapshot() == m_loaded) return true;
    return m_boxes.ask(this, messages::discardChanges()) == ui::MessageAnswer::Yes;
}

// ---------------------------------------------------------------------------------------
// The timing pass

PassState EditorWindow::passState() const { return stateOfCaption(cmdStart->text()); }

QPushButton* EditorWindow::defaultButton() const {
    for (QPushButton* candidate : {cmdAdd, cmdNext}) {
        if (candidate->isDefault()) return candidate;
    }
    return nullptr;
}

QPushButton* EditorWindow::enterButton() const {
    auto* focusedButton = qobject_cast<QPushButton*>(focusWidget());
    return focusedButton ? focusedButton : defaultButton();
}

void EditorWindow::setDefaultButton(DefaultButton button) {
    cmdAdd->setDefault(button == DefaultButton::Add);
    cmdNext->setDefault(button == DefaultButton::Next);
}

void EditorWindow::showPassState(PassState state) {
    const PassLook look = lookOf(state);
    cmdStart->setText(look.startCaption);
    // "&Done" shares its access key with "&Delete syllable"; two buttons on one key would
    // only take turns at the focus, so while the pass runs Alt+D is Done's (the Delete key
    // in the list still deletes).
    cmdDel->setShortcut(state == PassState::Running ? QKeySequence() : QKeySequence::mnemonic(cmdDel->text()));
    cmdNext->setEnabled(look.nextEnabled);
    if (m_takeBackKey) m_takeBackKey->setEnabled(state == PassState::Running);
    for (QShortcut* key : m_fromHereKeys) {
        if (key) key->setEnabled(state != PassState::Running);
    }
    setDefaultButton(look.defaultButton);
}

void EditorWindow::showStartError(const QString& detail) {
    m_boxes.ask(this, messages::startError(detail));
    m_player.stop();
}

void EditorWindow::startClicked() {
    if (txtFile->text().isEmpty()) return;
    const QString caption = cmdStart->text();
    if (startsPass(caption) && !mayStartWithSyllableBox()) return;
    if (lstSylls->count() == 0) {
        showStartError();
        return;
    }
    if (startsPass(caption)) {
        ui::MessageAnswer answer = m_boxes.ask(this, messages::startConfirmation());
        // After calibrating, the user still means to start: ask again.
        while (answer == ui::MessageAnswer::Extra) {
            m_preview.stop();
            calibrateTaps(this, m_player);
            answer = m_boxes.ask(this, messages::startConfirmation());
        }
        if (answer != ui::MessageAnswer::Ok) return;
        beginPass(0, 0.0);
    } else if (finishesPass(caption)) {
        // NEXT SYLLABLE goes grey; the focus it holds would pass on to Cancel, where the next
        // Enter asks to throw the pass away. The list is where the times are checked next.
        if (focusWidget() == cmdNext) lstSylls->setFocus(Qt::OtherFocusReason);
        showPassState(PassState::Finished);
        m_player.stop();
    }
}

bool EditorWindow::mayStartWithSyllableBox() {
    // A syllable left in the box would be neither timed nor saved.
    if (txtSyll->text().isEmpty()) return true;
    if (m_boxes.ask(this, messages::addSyllableBeforeStart(txtSyll->text())) != ui::MessageAnswer::Yes) return true;
    return add();  // one that cannot be added stays in the box, with its reason shown
}

void EditorWindow::timeFromHere() {
    if (passState() == PassState::Running || txtFile->text().isEmpty()) return;
    const int k = selectedEntry();
    if (k < 0) {
        m_boxes.ask(this, messages::noSyllableToTimeFrom());
        return;
    }
    beginPass(k, passStartSeconds(m_state.Sylls, k));
}

QString EditorWindow::audioFileName() const {
    return QString::fromStdString(lyrics::resolveExistingName(txtFile->text().toStdString()));
}

void EditorWindow::beginPass(int firstEntry, double fromSeconds) {
    m_preview.stop();
    if (const media::Outcome set = m_player.setFile(audioFileName()); !set.ok()) {
        showStartError(set.error);
        return;
    }
    if (fromSeconds > 0.0) m_player.setPosition(fromSeconds);
    showPassState(PassState::Running);
    cmdNext->setFocus(Qt::OtherFocusReason);
    selectEntry(firstEntry);
    m_state.songpos = fromSeconds;
    m_state.SylPos = firstEntry;
    m_presses.begin(firstEntry, fromSeconds);
    if (const media::Outcome played = m_player.play(); !played.ok()) {
        showStartError(played.error);
        return;
    }
}

void EditorWindow::nextClicked() {
    // The reading taken when the press reached the window, before anything below moves.
    const double position = m_pressClock.take();
    const PressStep step = planPress(lstSylls->count(), m_state.SylPos);
    m_state.SylPos = step.sylPos;
    switch (step.kind) {
    case PressStep::Kind::Nothing: return;
    case PressStep::Kind::EndQuestion:
        selectEntry(step.select);
        if (m_boxes.ask(this, messages::endOfSyllables()) == ui::MessageAnswer::No) startClicked();
        return;
    case PressStep::Kind::Time: break;
    }
    if (step.scrollTo >= 0) lstSylls->scrollToItem(lstSylls->item(step.scrollTo));
    selectEntry(step.select);
    m_state.songpos = position;
    // Held here, so the onsets stay alive while the press is dated even if the song's analysis
    // moves on.
    const std::shared_ptr<const analysis::StartEvidence> onsets = snapOnsets();
    const DatedPress dated = datePress(position, storedTapCalibration().lagMs, pressFloorMs(step.slot), onsets.get(),
                                       firstSoundOfSlot(m_state.Sylls, step.slot));
    m_presses.record(step.slot, *m_state.Sylls.TimeAt(step.slot), dated.snapped);
    m_state.Sylls.SetTime(step.slot, lyrics::SlotValue::fromNumber(dated.timeMs));
    setEntry(*lstSylls->item(step.select), fullEntry(ui::shownText(lyrics::AsText(*m_state.Sylls.TextAt(step.slot))),
                                                     wholeMilliseconds(dated.timeMs)));
}

double EditorWindow::pressFloorMs(int slot) const {
    const double passStartMs = recordedTimeMs(m_presses.passStartSeconds());
    const std::optional<double> previous = slot > 1 ? timedMs(*m_state.Sylls.TimeAt(slot - 1)) : std::nullopt;
    return std::max(previous.value_or(0.0), passStartMs);
}

std::shared_ptr<const analysis::StartEvidence> EditorWindow::snapOnsets() const {
    if (!snapPressesToOnsets()) return nullptr;
    return m_analysis->onsets();
}

void EditorWindow::takeBackPress() {
    if (passState() != PassState::Running) return;
    const std::optional<TakenBackPress> undone = m_presses.takeBack();
    if (!undone) return;
    m_state.Sylls.SetTime(undone->slot, undone->previousTime);
    m_state.SylPos = undone->sylPos;
    if (QListWidgetItem* item = lstSylls->item(undone->slot - 1)) {
        setEntry(*item, loadedEntry(*m_state.Sylls.TextAt(undone->slot), undone->previousTime));
    }
    selectEntry(undone->select);
}

void EditorWindow::nudgeSelected(double stepMs) {
    const int k = selectedEntry();
    if (k < 0) return;
    const int slot = k + 1;
    const std::optional<double> timeMs = nudgedTimeMs(m_state.Sylls, slot, lstSylls->count(), stepMs);
    if (!timeMs || *timeMs == lyrics::AsNumber(*m_state.Sylls.TimeAt(slot))) return;
    m_state.Sylls.SetTime(slot, lyrics::SlotValue::fromNumber(*timeMs));
    setEntry(*lstSylls->item(k),
             fullEntry(ui::shownText(lyrics::AsText(*m_state.Sylls.TextAt(slot))), wholeMilliseconds(*timeMs)));
}

void EditorWindow::showSlotTime(int slot, double timeMs) {
    m_state.Sylls.SetTime(slot, lyrics::SlotValue::fromNumber(timeMs));
    setEntry(*lstSylls->item(slot - 1),
             fullEntry(ui::shownText(lyrics::AsText(*m_state.Sylls.TextAt(slot))), wholeMilliseconds(timeMs)));
}

void EditorWindow::snapSelected() {
    const int k = selectedEntry();
    const std::shared_ptr<const analysis::StartEvidence> onsets = m_analysis->onsets();
    if (k < 0 || !onsets) return;
    const int slot = k + 1;
    const std::optional<double> snapped = snappedSlotMs(*onsets, m_state.Sylls, slot, lstSylls->count());
    if (!snapped) return;
    m_presses.rememberSnap(slot, {*timedMs(*m_state.Sylls.TimeAt(slot)), *snapped});
    showSlotTime(slot, *snapped);
}

void EditorWindow::unsnapSelected() {
    const int k = selectedEntry();
    if (k < 0) return;
    const int slot = k + 1;
    const std::optional<double> now = timedMs(*m_state.Sylls.TimeAt(slot));
    if (!now) return;
    const std::optional<double> unsnapped = m_presses.unsnappedMs(slot, *now);
    if (!unsnapped) return;
    m_presses.forgetSnap(slot);
    showSlotTime(slot, *unsnapped);
}

void EditorWindow::shiftTimes() {
    if (passState() == PassState::Running) return;
    ShiftTimesDialog dialog(this, selectedEntry());
    if (ui::execModal(dialog) != QDialog::Accepted) return;
    for (const int slot : editor::shiftTimes(m_state.Sylls, dialog.firstSlot(), lstSylls->count(), dialog.deltaMs())) {
        const std::optional<double> timeMs = lyrics::AsNumber(*m_state.Sylls.TimeAt(slot));
        setEntry(*lstSylls->item(slot - 1),
                 fullEntry(ui::shownText(lyrics::AsText(*m_state.Sylls.TextAt(slot))), wholeMilliseconds(*timeMs)));
    }
}

void EditorWindow::hearSelected() {
    if (passState() == PassState::Running || txtFile->text().isEmpty()) return;
    const int k = selectedEntry();
    if (k < 0) return;
    const std::optional<SongStretch> stretch =
        syllableStretch(m_state.Sylls, k + 1, lstSylls->count(), SyllablePreview::kOpenEndSeconds);
    if (!stretch) return;  // an untimed syllable has no place in the song yet
    if (const media::Outcome played = m_preview.play(audioFileName(), stretch->fromSeconds, stretch->toSeconds);
        !played.ok()) {
        m_boxes.ask(this, messages::previewError(played.error));
    }
}

// ---------------------------------------------------------------------------------------
// Keys and mouse

bool EditorWindow::mayPressNext(QObject* receiver, const QEvent& event) const {
    if (!cmdNext->isEnabled()) return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != this) return false;
    if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) {
        return widget == cmdNext && static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
    }
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride) return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return enterButton() == cmdNext;
    case Qt::Key_Space: return widget == cmdNext && event.type() == QEvent::KeyPress;
    case Qt::Key_N: return (key.modifiers() & Qt::AltModifier) != 0;
    default: return false;
    }
}

bool EditorWindow::opensSelected(const QKeyEvent& key) const {
    // While the pass runs Enter is NEXT SYLLABLE wherever the focus is; otherwise it would press
    // Add, the default button, and add an empty syllable.
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    return enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && passState() != PassState::Running;
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSyll && event->type() == QEvent::KeyPress) {
        const SyllableKey key = syllableKeyOf(static_cast<const QKeyEvent&>(*event));
        if (key == SyllableKey::Enter && defaultButton() != nullptr) return false;  // the dialog presses it
        if (key != SyllableKey::Other) {
            addByKey(key);
            return true;
        }
    }
    if (watched == txtSyll && event->type() == QEvent::InputMethod)
        return takeCommit(static_cast<QInputMethodEvent&>(*event));
    if (watched == lstSylls && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Delete) {
            deleteSelected();
            return true;
        }
        if (opensSelected(key)) {
            editSelected();
            return true;
        }
        if (key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier)) {
            showListMenuFromKeyboard();
            return true;
        }
        if (const std::optional<double> stepMs = nudgeStepMs(key)) {
            nudgeSelected(*stepMs);
            return true;
        }
        if (key.key() == Qt::Key_Space && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            hearSelected();
            return true;
        }
        if (key.key() == Qt::Key_S && key.modifiers() == Qt::ControlModifier) {
            snapSelected();
            return true;
        }
        if (key.key() == Qt::Key_S && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
            unsnapSelected();
            return true;
        }
    }
    if (watched == lstSylls->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // After the list has handled the click that selects the entry under the mouse.
        QMetaObject::invokeMethod(this, &EditorWindow::editSelected, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

bool EditorWindow::takeCommit(const QInputMethodEvent& event) {
    const QList<CommitStep> steps = commitSteps(event.commitString());
    if (steps.size() == 1) return false;  // no syllable key in it: the box inserts it
    // Each piece goes to the box as a commit of its own, then its key ends the syllable as typed.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const bool last = i + 1 == steps.size();
        QInputMethodEvent piece(last ? event.preeditString() : QString(),
                                last ? event.attributes() : QList<QInputMethodEvent::Attribute>());
        piece.setCommitString(steps[i].text, i == 0 ? event.replacementStart() : 0,
                              i == 0 ? event.replacementLength() : 0);
        QCoreApplication::sendEvent(txtSyll, &piece);
        if (!last) addByKey(steps[i].key);
    }
    return true;
}

void EditorWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdCancel->click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QPushButton* target = enterButton();
        if (target && target->isEnabled() && target->isVisible()) target->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace syllabeat::editor
