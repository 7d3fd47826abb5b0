#pragma once
// A karaoke night in the program's windows: the library database opened after the player's
// window has shown, the singers' queue in it, the run that goes from one singer to the next,
// the background rescan, and the library window, made when first opened. Exit and Escape in
// the player ask before the program ends while the queue holds songs.

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "library/library.h"
#include "library/queue.h"

namespace syllabeat::player {
class PlayerWindow;
}
namespace syllabeat::remote {
class GuestServer;
}
namespace syllabeat::ui {
class MessageBoxes;
}

namespace syllabeat::night {

class LibraryScanner;
class LibraryWindow;
class NightRun;
class PlayerStage;

class Night final : public QObject {
    Q_OBJECT
public:
    // Opens the library at databasePath (the library's default when empty) and hooks the
    // night into the player's window: its Songs control, its song end, its Exit.
    Night(player::PlayerWindow& player, ui::MessageBoxes& messageBoxes, QString databasePath = {},
          QObject* parent = nullptr);
    ~Night() override;

    // Opens (or raises) the library window beside the player's.
    void showLibraryWindow();
    LibraryWindow* libraryWindow() const { return m_window.get(); }

    // Why the library could not be opened ("" when it is open).
    const QString& openFailure() const { return m_openFailure; }
    bool isOpen() const { return m_library != nullptr; }

    std::vector<library::SearchHit> search(const QString& text);
    std::vector<library::QueueEntry> queueEntries();
    QStringList singers();
    std::optional<int> rememberedKey(const QString& singer, std::int64_t songId);
    // Each gives "" or the sentence saying why not.
    QString addToQueue(std::int64_t songId, const QString& singer, int key);
    // By the entry's id: another program may have changed the queue since it was shown.
    QString moveInQueue(std::int64_t entryId, int to);
    QString playNextInQueue(std::int64_t entryId);
    QString removeFromQueue(std::int64_t entryId);
    QString playNow(const QString& path);
    std::vector<library::Folder> folders();
    QString addFolder(const QString& path);
    QString removeFolder(const QString& path);
    void rescan();
    void cancelScan();
    bool scanning() const;

    NightRun& run() { return *m_run; }
    void setPauseSeconds(int seconds);
    // The screen full screen opens on, by name ("" for the player's own).
    void setFullScreenScreen(const QString& name);

    // The question Exit asks: true when the program may end.
    bool mayEnd();

    // Guests' requests from their phones (night_guests.cpp). Off until started; each start
    // and each new code shuts out phones that had the code before.
    QString startGuestRequests(int port);  // "" or the sentence saying why not
    void stopGuestRequests();
    bool guestRequestsOn() const;
    QString guestLink() const;                        // http://ADDRESS:PORT/?t=CODE, "" when off
    QImage guestCode() const { return m_guestCode; }  // the link as a QR code, one pixel a module
    void newGuestCode();
    void blockSinger(const QString& name);
    const QStringList& blockedSingers() const { return m_blockedSingers; }
    bool approvalRequired();
    QString setApprovalRequired(bool required);
    std::vector<library::QueueEntry> awaitingApproval();
    QString acceptRequest(std::int64_t entryId);
    QString refuseRequest(std::int64_t entryId);

signals:
    void queueChanged();
    // Guests' requests were turned on or off, or the code changed.
    void guestRequestsChanged();

private:
    void queueWasChanged();
    void guestCodeChanged();

    player::PlayerWindow& m_player;
    ui::MessageBoxes& m_messageBoxes;
    QString m_databasePath;
    QString m_openFailure;
    std::unique_ptr<library::Library> m_library;
    std::unique_ptr<library::Queue> m_queue;
    std::unique_ptr<PlayerStage> m_stage;
    std::unique_ptr<NightRun> m_run;
    std::unique_ptr<LibraryScanner> m_scanner;
    std::unique_ptr<LibraryWindow> m_window;
    std::unique_ptr<remote::GuestServer> m_guests;
    QStringList m_blockedSingers;
    QImage m_guestCode;
};

}  // namespace syllabeat::night
