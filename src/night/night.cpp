/*
 * Joins the library database, the singers' queue, the automatic run and the windows into one
 * night. Queue and library are either both open or both absent; when absent, queries answer with
 * nothing and changes answer with the reason kept from opening. Changes to the queue made here, by
 * the run or by guests come together in queueWasChanged(), which refreshes the run's line first
 * and then tells the windows. The player's window is borrowed and calls back into this object, so
 * it must outlive it.
 */
#include "night.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "library_scanner.h"
#include "library_window.h"
#include "night_run.h"
#include "night_settings.h"
#include "player/full_screen_window.h"
#include "player/player_window.h"
#include "player_stage.h"
#include "remote/guest_server.h"
#include "ui/message_boxes.h"

namespace syllabeat::night {

namespace {

QString said(const std::string& text) { return QString::fromStdString(text); }

// Callers treat "" as success, so the text of an error is the sole sign that something went wrong.
template <typename T>
QString failureOf(const lyrics::Result<T>& result) {
    return result.ok() ? QString() : said(result.error());
}

}  // namespace

// Keeps references to player and messageBoxes, so both must live longer than the night. A database
// that fails to open is no reason to stop: the rest is still set up, without a queue and a run.
Night::Night(player::PlayerWindow& player, ui::MessageBoxes& messageBoxes, QString databasePath, QObject* parent)
    : QObject(parent),
      m_player(player),
      m_messageBoxes(messageBoxes),
      m_databasePath(databasePath.isEmpty() ? said(library::defaultDatabasePath()) : std::move(databasePath)) {
    lyrics::Result<library::Library> opened = library::Library::open(m_databasePath.toStdString());
    if (opened.ok()) {
        m_library = std::make_unique<library::Library>(std::move(opened.value()));
        lyrics::Result<library::Queue> queue = library::Queue::open(m_library->database());
        if (queue.ok()) {
            m_queue = std::make_unique<library::Queue>(std::move(queue.value()));
        } else {
            m_openFailure = said(queue.error());
            // The library is dropped too, so that isOpen() never reports a library that has no
            // queue. The reason has been copied before this.
            m_library.reset();
        }
    } else {
        m_openFailure = said(opened.error());
    }
    // Made even without a queue, because playNow() can play a file by its path alone.
    m_stage = std::make_unique<PlayerStage>(player);
    if (m_queue) {
        m_run = std::make_unique<NightRun>(*m_queue, *m_stage);
        m_run->setPauseSeconds(storedPauseSeconds());
        connect(m_run.get(), &NightRun::queueTaken, this, &Night::queueWasChanged);
        // The signal is not filtered here: songEnded() itself ignores an ending unless the run is
        // in Singing.
        connect(&player, &player::PlayerWindow::playbackEnded, m_run.get(), &NightRun::songEnded);
    }
    m_scanner = std::make_unique<LibraryScanner>(m_databasePath);
    player.fullScreen().setChosenScreen(storedFullScreenScreen());
    // Both hooks capture this, so the destructor has to replace them before the night is gone.
    player.setLibraryOpener([this] { showLibraryWindow(); });
    player.setExitQuestion([this] { return mayEnd(); });
}

// Order matters. Guest requests stop first, since that still touches the player and emits a
// signal. The hooks go next, then the library window, which was given a reference to this night.
// The run goes before the queue and the stage it refers to; those follow by reverse declaration
// order, the queue ahead of its library.
Night::~Night() {
    stopGuestRequests();
    m_player.setLibraryOpener({});
    m_player.setExitQuestion({});
    m_window.reset();
    m_scanner.reset();
    m_run.reset();
}

// The window is built and connected on the first call and reused after that. Connecting on each
// call would deliver every signal several times.
void Night::showLibraryWindow() {
    if (!m_window) {
        m_window = std::make_unique<LibraryWindow>(*this, &m_player);
        connect(m_scanner.get(), &LibraryScanner::progress, m_window.get(), &LibraryWindow::showScanNews);
        connect(m_scanner.get(), &LibraryScanner::finished, m_window.get(),
                [this](const QString& summary) { m_window->showScanEnd(summary); });
        connect(m_stage.get(), &PlayerStage::messageShown, m_window.get(), &LibraryWindow::showMessage);
        connect(this, &Night::queueChanged, m_window.get(), &LibraryWindow::showQueue);
        if (m_run) connect(m_run.get(), &NightRun::stateChanged, m_window.get(), &LibraryWindow::showNightState);
        // Beside the player's window, on its screen.
        const QRect player = m_player.frameGeometry();
        // Done only at creation, so a place the host moves the window to is kept. QRect::right()
        // is left + width - 1: a frame at 100 that is 800 wide has its right at 899, and the
        // library window opens at 907.
        m_window->move(player.right() + 8, player.top());
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->txtSearch->setFocus(Qt::ShortcutFocusReason);
}

// Asks for at most 50 hits. A failed search gives the same empty list as one without matches.
std::vector<library::SearchHit> Night::search(const QString& text) {
    if (!m_library) return {};
    lyrics::Result<std::vector<library::SearchHit>> hits = m_library->search(text.toStdString(), 50);
    if (!hits.ok()) return {};
    return std::move(hits.value());
}

// A queue that is closed or cannot be read counts as empty, also for singers() and mayEnd(), which
// build on this.
std::vector<library::QueueEntry> Night::queueEntries() {
    if (!m_queue) return {};
    lyrics::Result<std::vector<library::QueueEntry>> entries = m_queue->list();
    if (!entries.ok()) return {};
    return std::move(entries.value());
}

// Names differing only in case count as one, and the first spelling in queue order stays: "Anna",
// "ben", "ANNA" gives "Anna", "ben".
QStringList Night::singers() {
    QStringList names;
    for (const library::QueueEntry& entry : queueEntries())
        if (!names.contains(said(entry.singer), Qt::CaseInsensitive)) names << said(entry.singer);
    return names;
}

// No value may mean that no key is remembered, that the queue is closed or that reading failed;
// callers can't tell these apart.
std::optional<int> Night::rememberedKey(const QString& singer, std::int64_t songId) {
    if (!m_queue) return {};
    const lyrics::Result<std::optional<int>> key = m_queue->rememberedKey(singer.toStdString(), songId);
    return key.ok() ? key.value() : std::nullopt;
}

// The windows are told to reread the queue even when adding failed, as they are after a failed
// move or removal, so what they show matches the database again.
QString Night::addToQueue(std::int64_t songId, const QString& singer, int key) {
    if (!m_queue) return m_openFailure;
    library::QueueRequest request;
    request.songId = songId;
    request.singer = singer.toStdString();
    request.key = key;
    const QString failure = failureOf(m_queue->add(request));
    queueWasChanged();
    return failure;
}

QString Night::moveInQueue(std::int64_t entryId, int to) {
    if (!m_queue) return m_openFailure;
    const QString failure = failureOf(m_queue->moveEntry(entryId, to));
    queueWasChanged();
    return failure;
}

// The same move as moveInQueue(), with 1 as the target place.
QString Night::playNextInQueue(std::int64_t entryId) {
    if (!m_queue) return m_openFailure;
    const QString failure = failureOf(m_queue->moveEntry(entryId, 1));
    queueWasChanged();
    return failure;
}

QString Night::removeFromQueue(std::int64_t entryId) {
    if (!m_queue) return m_openFailure;
    const QString failure = failureOf(m_queue->removeEntry(entryId));
    queueWasChanged();
    return failure;
}

// The run must stop before the song starts: stop() puts the host's key back on the slider, and the
// stage plays at whatever key the slider holds. The other way round the song would start at the
// last singer's key. In Idle the run also ignores this song's ending.
QString Night::playNow(const QString& path) {
    // A song played now is the host's: the night waits until "Play the queue".
    if (m_run) m_run->stop();
    return m_stage->playNow(path);
}

std::vector<library::Folder> Night::folders() {
    if (!m_library) return {};
    lyrics::Result<std::vector<library::Folder>> folders = m_library->folders();
    if (!folders.ok()) return {};
    return std::move(folders.value());
}

// The path is cleaned before it is stored, so "/music/old/../new/" becomes "/music/new". Only a
// folder that was added starts a scan.
QString Night::addFolder(const QString& path) {
    if (!m_library) return m_openFailure;
    const QString failure = failureOf(m_library->addFolder(QDir::cleanPath(path).toStdString()));
    if (failure.isEmpty()) rescan();
    return failure;
}

// Hands the path on as given, without the cleaning addFolder() does, and starts no scan.
QString Night::removeFolder(const QString& path) {
    if (!m_library) return m_openFailure;
    return failureOf(m_library->removeFolder(path.toStdString()));
}

void Night::rescan() {
    if (m_library) m_scanner->start();
}

void Night::cancelScan() { m_scanner->cancel(); }

bool Night::scanning() const { return m_scanner->running(); }

// The pause is stored even when there is no run to use it.
void Night::setPauseSeconds(int seconds) {
    if (m_run) m_run->setPauseSeconds(seconds);
    storePauseSeconds(seconds);
}

void Night::setFullScreenScreen(const QString& name) {
    storeFullScreenScreen(name);
    m_player.fullScreen().setChosenScreen(name);
}

// With nothing waiting no question is asked. Otherwise only a clear Yes lets the program end;
// whatever else the box returns keeps it running.
bool Night::mayEnd() {
    const std::size_t waiting = queueEntries().size();
    if (waiting == 0) return true;
    ui::MessageRequest request;
    request.title = QStringLiteral("Syllabeat");
    request.text = waiting == 1 ? QStringLiteral(
                                      "One song is still in the queue. End the program now?\r\n\r\n"
                                      "The queue is kept and shown again at the next start.")
                                : QStringLiteral(
                                      "%1 songs are still in the queue. End the program now?\r\n\r\n"
                                      "The queue is kept and shown again at the next start.")
                                      .arg(waiting);
    request.icon = ui::MessageIcon::Question;
    request.buttons = ui::MessageButtons::YesNo;
    // One stray key must not end the night: Enter answers No.
    request.secondButtonIsDefault = true;
    request.firstCaption = QStringLiteral("End the program");
    request.secondCaption = QStringLiteral("Keep going");
    return m_messageBoxes.ask(&m_player, request) == ui::MessageAnswer::Yes;
}

// The run comes first because it may stop when nothing is left to announce; listeners of
// queueChanged() then find it already settled. The run's own queueTaken() also arrives here, so
// the run is called back while still inside the method that emitted it.
void Night::queueWasChanged() {
    if (m_run) m_run->queueChanged();
    emit queueChanged();
}

}  // namespace syllabeat::night
