#pragma once
// Rescans the library's folders on a thread of its own, with a Library connection of its own
// (one per thread), then reads the lengths of the songs that have none. Progress comes back
// to the UI thread as queued calls; cancel() stops after the directory being read, and what
// was committed stays for the next scan to go on from.

#include <QObject>
#include <QString>
#include <atomic>
#include <thread>

namespace syllabeat::night {

struct ScanNews {
    QString folder;         // the added folder being read
    QString directory;      // the directory just read inside it ("" for the folder itself)
    qint64 songsFound = 0;  // songs added or changed so far in this scan
};

class LibraryScanner : public QObject {
    Q_OBJECT
public:
    explicit LibraryScanner(QString databasePath, QObject* parent = nullptr);
    ~LibraryScanner() override;

    // Starts a scan of every folder unless one is running.
    void start();
    void cancel();
    bool running() const { return m_running; }

signals:
    void progress(const syllabeat::night::ScanNews& news);
    // A sentence saying what the scan did, or why it stopped.
    void finished(const QString& summary, bool cancelled);

private:
    void run();
    void join();

    QString m_databasePath;
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
};

}  // namespace syllabeat::night
