/*
 * Builds the library window and turns the host's clicks and keys into calls on Night, then shows
 * what Night answers. Failures come back as text, which goes to the message line under the queue
 * or to the scan line under the folders. The queue table is a copy of Night's entries: a row
 * stands for a position counted from 1, and the entry's id travels in the cells' user data. Search
 * results sit in a model whose hits are replaced at each search. Controls must be built before a
 * show method runs, because those write straight into the widgets.
 */
#include "library_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "add_to_queue_dialog.h"
#include "guest_requests_box.h"
#include "library_scanner.h"
#include "night.h"
#include "night_run.h"
#include "night_settings.h"
#include "player/full_screen_window.h"
#include "song_results_model.h"
#include "ui/modal_return.h"

namespace syllabeat::night {

namespace {

// The caption's "&" marks the shortcut letter and is taken out of the accessible name, so "Move
// &up" is announced as "Move up".
QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    QString spoken = caption;
    spoken.remove(QLatin1Char('&'));
    button->setAccessibleName(spoken);
    button->setAutoDefault(false);
    return button;
}

// With a buddy set, the caption's shortcut moves the focus to the field beside it: Alt+S for
// "&Search:" goes to the search box.
QLabel* buddyLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

// A raised key gets an explicit plus sign, while zero and lowered keys print as they are: 3 gives
// "+3", 0 gives "0" and -2 gives "-2".
QString keyText(int key) { return key > 0 ? QStringLiteral("+%1").arg(key) : QString::number(key); }

QString screenText(const QScreen* screen) {
    const QRect area = screen->geometry();
    return QStringLiteral("%1 (%2×%3)").arg(player::screenKey(screen)).arg(area.width()).arg(area.height());
}

}  // namespace

// Folders, queue and night state are filled in once here, after the widgets exist. When the
// library did not open, the window still comes up and says why.
LibraryWindow::LibraryWindow(Night& night, QWidget* parent) : QWidget(parent, Qt::Window), m_night(night) {
    setObjectName(QStringLiteral("frmLibrary"));
    setWindowTitle(QStringLiteral("Song library"));
    setAccessibleName(QStringLiteral("Song library"));
    buildControls();
    showFolders();
    showQueue();
    showNightState();
    if (!m_night.openFailure().isEmpty())
        showMessage(QStringLiteral("The song library could not be opened: %1 Songs can still be opened with the "
                                   "player's file box.")
                        .arg(m_night.openFailure()));
    resize(760, 760);
}

// Works in three stages: create the controls with their stored values, lay them out, then connect
// them. Connecting comes last so that putting the stored values in does not count as a change by
// the host.
void LibraryWindow::buildControls() {
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setAccessibleName(QStringLiteral("Search songs"));
    txtSearch->setPlaceholderText(QStringLiteral("Artist or title"));
    txtSearch->setClearButtonEnabled(true);

    m_results = new SongResultsModel(this);
    lstSongs = new QTableView(this);
    lstSongs->setObjectName(QStringLiteral("lstSongs"));
    lstSongs->setAccessibleName(QStringLiteral("Songs found"));
    lstSongs->setModel(m_results);
    lstSongs->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstSongs->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSongs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of stepping from cell to cell, which keeps
    // the rest of the window within reach of the keyboard.
    lstSongs->setTabKeyNavigation(false);
    lstSongs->verticalHeader()->hide();
    lstSongs->horizontalHeader()->setSectionResizeMode(SongResultsModel::Artist, QHeaderView::Stretch);
    lstSongs->horizontalHeader()->setSectionResizeMode(SongResultsModel::Title, QHeaderView::Stretch);
    lstSongs->horizontalHeader()->setSectionResizeMode(SongResultsModel::Format, QHeaderView::ResizeToContents);
    lstSongs->horizontalHeader()->setSectionResizeMode(SongResultsModel::Length, QHeaderView::ResizeToContents);
    // Fixed row heights: 50 rows are laid out without measuring each.
    lstSongs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    cmdPlayNow = makeButton(QStringLiteral("&Play now"), "cmdPlayNow", this);
    cmdAddToQueue = makeButton(QStringLiteral("&Add to queue"), "cmdAddToQueue", this);

    // The five columns here must agree in number and order with the cells that showQueue writes;
    // chosenQueueEntry also relies on column 0 being filled.
    lstQueue = new QTableWidget(0, 5, this);
    lstQueue->setObjectName(QStringLiteral("lstQueue"));
    lstQueue->setAccessibleName(QStringLiteral("Queue"));
    lstQueue->setHorizontalHeaderLabels({QStringLiteral("Singer"), QStringLiteral("Title"), QStringLiteral("Key"),
                                         QStringLiteral("Wait"), QStringLiteral("Asked by")});
    lstQueue->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstQueue->setSelectionMode(QAbstractItemView::SingleSelection);
    lstQueue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstQueue->setTabKeyNavigation(false);
    lstQueue->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstQueue->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    lstQueue->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    lstQueue->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    lstQueue->horizontalHeader()->setSectionResizeMode(4, QHeaderView::ResizeToContents);
    cmdMoveUp = makeButton(QStringLiteral("Move &up"), "cmdMoveUp", this);
    cmdMoveDown = makeButton(QStringLiteral("Move &down"), "cmdMoveDown", this);
    cmdPlayNext = makeButton(QStringLiteral("Play ne&xt"), "cmdPlayNext", this);
    cmdRemove = makeButton(QStringLiteral("&Remove"), "cmdRemove", this);
    cmdPlayQueue = makeButton(QStringLiteral("Play the &queue"), "cmdPlayQueue", this);
    cmdSkip = makeButton(QStringLiteral("S&kip"), "cmdSkip", this);
    cmdHold = makeButton(QStringLiteral("&Hold"), "cmdHold", this);
    cmdStopNight = makeButton(QStringLiteral("S&top the queue"), "cmdStopNight", this);
    spnPause = new QSpinBox(this);
    spnPause->setObjectName(QStringLiteral("spnPause"));
    spnPause->setAccessibleName(QStringLiteral("Pause between songs"));
    spnPause->setRange(kMinPauseSeconds, kMaxPauseSeconds);
    spnPause->setSuffix(QStringLiteral(" s"));
    // Set before valueChanged is connected, so the stored pause is not handed back to Night as a
    // new setting.
    spnPause->setValue(storedPauseSeconds());
    cboScreen = new QComboBox(this);
    cboScreen->setObjectName(QStringLiteral("cboScreen"));
    cboScreen->setAccessibleName(QStringLiteral("Full screen on"));
    cboScreen->addItem(QStringLiteral("The player's screen"), QString());
    for (const QScreen* screen : QGuiApplication::screens())
        cboScreen->addItem(screenText(screen), player::screenKey(screen));
    // The stored screen may not be connected now. findData then gives -1 and the first entry, the
    // player's screen, is shown; since the signal is connected later, the stored choice is not
    // overwritten by this.
    const int stored = cboScreen->findData(storedFullScreenScreen());
    cboScreen->setCurrentIndex(stored >= 0 ? stored : 0);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblNightMessage"));
    lblMessage->setAccessibleName(QStringLiteral("Night message"));
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    lstFolders = new QListWidget(this);
    lstFolders->setObjectName(QStringLiteral("lstFolders"));
    lstFolders->setAccessibleName(QStringLiteral("Folders"));
    lstFolders->setMaximumHeight(90);
    txtFolder = new QLineEdit(this);
    txtFolder->setObjectName(QStringLiteral("txtFolder"));
    txtFolder->setAccessibleName(QStringLiteral("Folder to add"));
    txtFolder->setPlaceholderText(QStringLiteral("/path/to/songs"));
    cmdAddFolder = makeButton(QStringLiteral("Add &folder"), "cmdAddFolder", this);
    cmdRemoveFolder = makeButton(QStringLiteral("Remove f&older"), "cmdRemoveFolder", this);
    cmdRescan = makeButton(QStringLiteral("R&escan"), "cmdRescan", this);
    cmdCancelScan = makeButton(QStringLiteral("&Cancel scan"), "cmdCancelScan", this);
    // There is nothing to cancel yet. The button is enabled when a scan is found running or its
    // progress arrives, and disabled again by showScanEnd.
    cmdCancelScan->setEnabled(false);
    lblScan = new QLabel(this);
    lblScan->setObjectName(QStringLiteral("lblScan"));
    lblScan->setAccessibleName(QStringLiteral("Scan progress"));
    lblScan->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(buddyLabel(QStringLiteral("&Search:"), txtSearch, this));
    searchRow->addWidget(txtSearch, 1);
    layout->addLayout(searchRow);
    lstSongs->setMinimumHeight(180);
    layout->addWidget(lstSongs, 3);
    auto* songRow = new QHBoxLayout;
    songRow->addWidget(cmdPlayNow);
    songRow->addWidget(cmdAddToQueue);
    songRow->addStretch(1);
    layout->addLayout(songRow);

    auto* queueBox = new QGroupBox(QStringLiteral("Queue"), this);
    auto* queueLayout = new QVBoxLayout(queueBox);
    auto* queueRow = new QHBoxLayout;
    queueRow->addWidget(lstQueue, 1);
    auto* queueButtons = new QVBoxLayout;
    for (QPushButton* button : {cmdMoveUp, cmdMoveDown, cmdPlayNext, cmdRemove}) queueButtons->addWidget(button);
    queueButtons->addStretch(1);
    queueRow->addLayout(queueButtons);
    queueLayout->addLayout(queueRow);
    auto* nightRow = new QHBoxLayout;
    for (QPushButton* button : {cmdPlayQueue, cmdSkip, cmdHold, cmdStopNight}) nightRow->addWidget(button);
    nightRow->addStretch(1);
    queueLayout->addLayout(nightRow);
    auto* settingsRow = new QHBoxLayout;
    settingsRow->addWidget(buddyLabel(QStringLiteral("Pause &between songs:"), spnPause, this));
    settingsRow->addWidget(spnPause);
    settingsRow->addSpacing(12);
    settingsRow->addWidget(buddyLabel(QStringLiteral("Full scree&n on:"), cboScreen, this));
    settingsRow->addWidget(cboScreen, 1);
    queueLayout->addLayout(settingsRow);
    queueLayout->addWidget(lblMessage);
    layout->addWidget(queueBox, 3);

    auto* folderBox = new QGroupBox(QStringLiteral("Folders"), this);
    auto* folderLayout = new QVBoxLayout(folderBox);
    folderLayout->addWidget(lstFolders);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(buddyLabel(QStringLiteral("Fo&lder:"), txtFolder, this));
    folderRow->addWidget(txtFolder, 1);
    for (QPushButton* button : {cmdAddFolder, cmdRemoveFolder, cmdRescan, cmdCancelScan}) folderRow->addWidget(button);
    folderLayout->addLayout(folderRow);
    folderLayout->addWidget(lblScan);
    layout->addWidget(folderBox, 1);
    guests = new GuestRequestsBox(m_night, this);
    layout->addWidget(guests);

    connect(txtSearch, &QLineEdit::textChanged, this, &LibraryWindow::search);
    // Down from the search box goes into the results, Enter there plays.
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] {
        // With no results the focus stays in the search box, so the host can go on typing.
        if (m_results->rowCount() == 0) return;
        lstSongs->setFocus(Qt::TabFocusReason);
        // A song already chosen in the list is kept; the first row is taken when there is none.
        if (!lstSongs->currentIndex().isValid()) lstSongs->setCurrentIndex(m_results->index(0, 0));
    });
    connect(lstSongs, &QAbstractItemView::activated, this, &LibraryWindow::playChosenNow);
    connect(cmdPlayNow, &QPushButton::clicked, this, &LibraryWindow::playChosenNow);
    connect(cmdAddToQueue, &QPushButton::clicked, this, &LibraryWindow::addChosenToQueue);
    connect(cmdMoveUp, &QPushButton::clicked, this, [this] { moveChosen(-1); });
    connect(cmdMoveDown, &QPushButton::clicked, this, [this] { moveChosen(1); });
    connect(cmdPlayNext, &QPushButton::clicked, this, &LibraryWindow::playChosenNext);
    connect(cmdRemove, &QPushButton::clicked, this, &LibraryWindow::removeChosen);
    // Key presses go to the table while it has the focus, so the window has to filter the table's
    // events to see Delete.
    lstQueue->installEventFilter(this);
    // While the night is held, this button resumes it, so pressing it does not start over from the
    // first entry. In other states it plays the first.
    connect(cmdPlayQueue, &QPushButton::clicked, this, [this] {
        if (m_night.run().state() == NightRun::State::Held)
            m_night.run().goOn();
        else
            m_night.run().playFirst();
    });
    connect(cmdSkip, &QPushButton::clicked, this, [this] { m_night.run().skip(); });
    // One button both holds and resumes, chosen by the run's state at the moment of the click;
    // showNightState keeps its caption in step.
    connect(cmdHold, &QPushButton::clicked, this, [this] {
        if (m_night.run().state() == NightRun::State::Held)
            m_night.run().goOn();
        else
            m_night.run().hold();
    });
    connect(cmdStopNight, &QPushButton::clicked, this, [this] { m_night.run().stop(); });
    connect(spnPause, &QSpinBox::valueChanged, this, [this](int seconds) { m_night.setPauseSeconds(seconds); });
    connect(cboScreen, &QComboBox::currentIndexChanged, this,
            [this] { m_night.setFullScreenScreen(cboScreen->currentData().toString()); });
    // Goes through the button rather than straight to addTypedFolder: click does nothing on a
    // disabled button, so Enter is refused too when the library is not open.
    connect(txtFolder, &QLineEdit::returnPressed, cmdAddFolder, &QPushButton::click);
    connect(cmdAddFolder, &QPushButton::clicked, this, &LibraryWindow::addTypedFolder);
    connect(cmdRemoveFolder, &QPushButton::clicked, this, &LibraryWindow::removeChosenFolder);
    connect(cmdRescan, &QPushButton::clicked, this, [this] {
        m_night.rescan();
        // Night is asked whether a scan is really running, so a rescan that did not start leaves
        // the button disabled and the scan line unchanged.
        cmdCancelScan->setEnabled(m_night.scanning());
        if (m_night.scanning()) lblScan->setText(QStringLiteral("Scanning…"));
    });
    connect(cmdCancelScan, &QPushButton::clicked, this, [this] {
        m_night.cancelScan();
        // The cancel is a request and the worker may still be reading, so the text speaks of
        // cancelling. The closing sentence comes through showScanEnd.
        lblScan->setText(QStringLiteral("Cancelling after the folder being read…"));
    });
    // Without an open library the ways into search, queue and scan are shut. Play now needs no
    // disabling for this, since with no results playChosenNow returns at once.
    if (!m_night.isOpen())
        for (QWidget* control :
             std::initializer_list<QWidget*>{txtSearch, cmdAddToQueue, cmdPlayQueue, cmdAddFolder, cmdRescan})
            control->setEnabled(false);
}

// Delete is passed on as a click on Remove, so key and button share one path. Returning true keeps
// the table from handling the key as well; other events take the usual way.
bool LibraryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstQueue && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        cmdRemove->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LibraryWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The activation change comes both on gaining and on losing the focus; the second test limits
    // the reload to coming back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) showQueue();
}

// Choosing the first hit gives Play now and Add to queue a song to work on straight away. A
// repeated search, as after a scan, also puts the choice back on the first row.
void LibraryWindow::search() {
    m_results->setHits(m_night.search(txtSearch->text()));
    if (m_results->rowCount() > 0) lstSongs->setCurrentIndex(m_results->index(0, 0));
}

// With no row chosen the model returns null and nothing happens. Success empties the message line,
// so an older failure does not linger there.
void LibraryWindow::playChosenNow() {
    const library::SearchHit* song = m_results->hit(lstSongs->currentIndex().row());
    if (song == nullptr) return;
    const QString failure = m_night.playNow(QString::fromStdString(song->path));
    showMessage(failure.isEmpty() ? QString()
                                  : QStringLiteral("\u201c%1\u201d could not be played: %2")
                                        .arg(QString::fromStdString(song->title), failure));
}

void LibraryWindow::addChosenToQueue() {
    const library::SearchHit* chosen = m_results->hit(lstSongs->currentIndex().row());
    if (chosen == nullptr) {
        showMessage(QStringLiteral("Choose a song in the list first: type in the search box to find one."));
        txtSearch->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Copied because the dialog runs an event loop: a scan ending meanwhile calls search, which
    // replaces the model's hits, and the pointer could then point at nothing valid.
    const library::SearchHit song = *chosen;
    const QString title =
        QString::fromStdString(song.artist.empty() ? song.title : song.artist + " \u2014 " + song.title);
    AddToQueueDialog dialog(title, m_night.singers(), this);
    // When the singer's name is finished, the key remembered for that singer and this song is put
    // into the dialog. If none is remembered, the key already set there stays. The captured
    // references hold because the connection ends with the dialog, which lives inside this
    // function.
    connect(dialog.txtSinger, &QLineEdit::editingFinished, &dialog, [&] {
        if (const std::optional<int> key = m_night.rememberedKey(dialog.singer(), song.id)) dialog.setKey(*key);
    });
    // Closing the dialog without accepting leaves both the queue and the message line as they
    // were.
    if (ui::execModal(dialog) != QDialog::Accepted) return;
    const QString failure = m_night.addToQueue(song.id, dialog.singer(), dialog.key());
    showMessage(failure.isEmpty() ? QString() : QStringLiteral("Not added to the queue: %1").arg(failure));
}

// Table rows count from 0 and queue positions from 1, so row 0 is position 1. That leaves 0 free
// to mean that no row is chosen, which the callers test for.
int LibraryWindow::chosenQueuePosition() const {
    const int row = lstQueue->currentRow();
    return row >= 0 ? row + 1 : 0;
}

// Reads the id that showQueue stored in the row's first cell. Commands to Night name the entry by
// this id, while the position alone says where it should go.
qint64 LibraryWindow::chosenQueueEntry() const {
    const int row = lstQueue->currentRow();
    const QTableWidgetItem* item = row >= 0 ? lstQueue->item(row, 0) : nullptr;
    return item != nullptr ? item->data(Qt::UserRole).toLongLong() : 0;
}

// The reverse of chosenQueuePosition. A position outside the table, such as 0 for an empty queue,
// is ignored, so callers need not check it.
void LibraryWindow::chooseQueueRow(int position) {
    if (position >= 1 && position <= lstQueue->rowCount()) lstQueue->selectRow(position - 1);
}

void LibraryWindow::moveChosen(int by) {
    const int from = chosenQueuePosition();
    const int to = from + by;
    // Moves past either end are dropped: position 1 moved by -1 would give 0, and the last of 5
    // moved by 1 would give 6. From position 3, a move by -1 goes to 2.
    if (from == 0 || to < 1 || to > lstQueue->rowCount()) return;
    showMessage(m_night.moveInQueue(chosenQueueEntry(), to));
    // The choice follows the entry to its new place, so repeated presses keep moving the same
    // song.
    chooseQueueRow(to);
}

void LibraryWindow::playChosenNext() {
    const int position = chosenQueuePosition();
    if (position == 0) return;
    showMessage(m_night.playNextInQueue(chosenQueueEntry()));
    chooseQueueRow(1);
}

void LibraryWindow::removeChosen() {
    const int position = chosenQueuePosition();
    if (position == 0) return;
    showMessage(m_night.removeFromQueue(chosenQueueEntry()));
    // Keeps the choice at the same position, where the following entry has moved up. After
    // removing the last of 5 the table has 4 rows, so position 4 is chosen; after removing the
    // sole entry the result is 0, which chooses nothing.
    chooseQueueRow(std::min(position, lstQueue->rowCount()));
}

// Rewrites the table from Night's entries and reuses the cells that are there. The choice is kept
// by row number, not by entry, so the methods that move or remove an entry set the row themselves
// afterwards.
void LibraryWindow::showQueue() {
    const int chosen = lstQueue->currentRow();
    const std::vector<library::QueueEntry> entries = m_night.queueEntries();
    lstQueue->setRowCount(static_cast<int>(entries.size()));
    int row = 0;
    for (const library::QueueEntry& entry : entries) {
        QString title = QString::fromStdString(entry.title);
        if (!entry.available) title += QStringLiteral(" (not available)");
        QString wait = lengthText(entry.waitMs);
        // Some song ahead has no known length, so the wait is a lower limit and the plus sign says
        // so.
        if (entry.unknownLengthsBefore > 0) wait += QStringLiteral("+");
        // A guest's request names the phone's address, so the host sees who asked for what.
        const QString askedBy = entry.requestedBy == library::kRequestedByHost
                                    ? QStringLiteral("host")
                                    : QStringLiteral("guest at %1").arg(QString::fromStdString(entry.requestedBy));
        const QString cells[] = {QString::fromStdString(entry.singer), title, keyText(entry.key), wait, askedBy};
        for (int column = 0; column < 5; ++column) {
            auto* item = lstQueue->item(row, column);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                lstQueue->setItem(row, column, item);
            }
            item->setText(cells[column]);
            // Written on each refresh, because a reused cell may now stand for a different entry
            // and would otherwise keep the old id.
            item->setData(Qt::UserRole, QVariant::fromValue<qint64>(entry.id));
        }
        // The table owns its header items and deletes the earlier one when a new one is set.
        lstQueue->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(entry.position)));
        ++row;
    }
    // If the queue has become shorter than the old row number, no row is set here.
    if (chosen >= 0 && chosen < lstQueue->rowCount()) lstQueue->setCurrentCell(chosen, 0);
}

void LibraryWindow::showFolders() {
    lstFolders->clear();
    for (const library::Folder& folder : m_night.folders()) {
        QString text = QString::fromStdString(folder.path) + QStringLiteral(" — %1 songs").arg(folder.songs);
        if (folder.missing) text += QStringLiteral(" (not there at the last scan)");
        auto* item = new QListWidgetItem(text, lstFolders);
        // The shown text carries a song count and perhaps a note, so the bare path is kept beside
        // it for removeChosenFolder.
        item->setData(Qt::UserRole, QString::fromStdString(folder.path));
    }
}

void LibraryWindow::showNightState() {
    // The run is asked for its state when the library is open; otherwise the night counts as idle,
    // which leaves skip, hold and stop disabled.
    const NightRun::State state = m_night.isOpen() ? m_night.run().state() : NightRun::State::Idle;
    // Skip and hold apply to the pause between songs, either counting down or held. Stop is
    // offered in each state but idle.
    const bool pausing = state == NightRun::State::Counting || state == NightRun::State::Held;
    cmdSkip->setEnabled(pausing);
    cmdHold->setEnabled(pausing);
    cmdHold->setText(state == NightRun::State::Held ? QStringLiteral("Go &on") : QStringLiteral("&Hold"));
    cmdHold->setAccessibleName(state == NightRun::State::Held ? QStringLiteral("Go on") : QStringLiteral("Hold"));
    cmdStopNight->setEnabled(state != NightRun::State::Idle);
}

void LibraryWindow::showMessage(const QString& text) { lblMessage->setText(text); }

void LibraryWindow::showScanNews(const ScanNews& news) {
    // An empty directory means the added folder itself, so no slash is appended: "/songs" with
    // "rock" reads "/songs/rock", and with nothing stays "/songs".
    const QString where = news.directory.isEmpty() ? news.folder : news.folder + QLatin1Char('/') + news.directory;
    lblScan->setText(QStringLiteral("Scanning: %1 songs found so far; reading %2").arg(news.songsFound).arg(where));
    // Enabled here as well as in the click handlers, so that a scan begun by other means can also
    // be cancelled from this window.
    cmdCancelScan->setEnabled(true);
}

// Takes the closing sentence for finished, stopped and cancelled scans alike. The folder list is
// reloaded because its song counts and missing notes may have changed.
void LibraryWindow::showScanEnd(const QString& summary) {
    lblScan->setText(summary);
    cmdCancelScan->setEnabled(false);
    showFolders();
    search();  // what the scan found is found by the search in the box
}

// Spaces around the typed path are dropped, and an empty path does nothing. After a failure the
// text stays in the field to be corrected; it is cleared once the folder is added.
void LibraryWindow::addTypedFolder() {
    const QString path = txtFolder->text().trimmed();
    if (path.isEmpty()) return;
    const QString failure = m_night.addFolder(path);
    if (!failure.isEmpty()) {
        lblScan->setText(QStringLiteral("The folder was not added: %1").arg(failure));
        return;
    }
    txtFolder->clear();
    showFolders();
    // Adding a folder may set off a scan, so Night is asked before the button and the scan line
    // announce one.
    cmdCancelScan->setEnabled(m_night.scanning());
    if (m_night.scanning()) lblScan->setText(QStringLiteral("Scanning %1…").arg(path));
}

void LibraryWindow::removeChosenFolder() {
    const QListWidgetItem* item = lstFolders->currentItem();
    if (item == nullptr) return;
    const QString failure = m_night.removeFolder(item->data(Qt::UserRole).toString());
    if (!failure.isEmpty()) lblScan->setText(failure);
    showFolders();
    // The search is repeated so that the results reflect the library without the removed folder.
    // Both lists are refreshed even after a failure.
    search();
}

}  // namespace syllabeat::night
