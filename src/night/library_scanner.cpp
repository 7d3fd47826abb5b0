/*
 * Runs a library scan on a worker thread and brings its news back to the thread the scanner lives
 * on. A start launches run, which opens its own Library, scans the folders, composes a closing
 * sentence and then reads missing song lengths in small batches. Results cross threads as queued
 * calls, so the signals are emitted on the object's own thread. The atomic cancel flag is what
 * both threads touch while a scan is under way.
 */
#include "library_scanner.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QTemporaryDir>
#include <cmath>

#include "library/library.h"
#include "media/audio_length.h"
#include "media/zip_song.h"

namespace syllabeat::night {

namespace {

// How many lengths one pass reads before it looks whether it was cancelled.
constexpr int kLengthsPerPass = 20;

// A song inside a zip is unpacked into a temporary folder first and looked for there by bare file
// name, so a member "disc/song.mp3" is read as "song.mp3". The folder is deleted when the function
// returns, after the length is known.
lyrics::Result<std::int64_t> readLength(const library::LengthWanted& wanted) {
    QString audio = QString::fromStdString(wanted.audio);
    QTemporaryDir unpacked;
    if (!wanted.zipMember.empty()) {
        const QString member = QString::fromStdString(wanted.zipMember);
        if (!unpacked.isValid()) return lyrics::Error{"no temporary folder could be made to read it in."};
        const QString failure = media::extractZipMembers(audio, {member}, unpacked.path());
        if (!failure.isEmpty()) return lyrics::Error{failure.toStdString()};
        audio = QDir(unpacked.path()).filePath(QFileInfo(member).fileName());
    }
    const double seconds = media::audioLengthSeconds(audio);
    if (seconds <= 0) return lyrics::Error{"its audio could not be read."};
    // Seconds are rounded to whole milliseconds: 183.4567 becomes 183457.
    return static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}

}  // namespace

LibraryScanner::LibraryScanner(QString databasePath, QObject* parent)
    : QObject(parent), m_databasePath(std::move(databasePath)) {}

// The worker uses this object's members, so it must have ended before they go; the flag is set
// first to keep the wait short.
LibraryScanner::~LibraryScanner() {
    m_cancel = true;
    join();
}

void LibraryScanner::join() {
    if (m_thread.joinable()) m_thread.join();
}

void LibraryScanner::start() {
    if (m_running) return;
    // A finished worker stays joinable until joined, and assigning over a joinable std::thread
    // would end the program.
    join();
    m_cancel = false;
    m_running = true;
    m_thread = std::thread([this] { run(); });
}

void LibraryScanner::cancel() { m_cancel = true; }

void LibraryScanner::run() {
    QString summary;
    bool cancelled = false;
    lyrics::Result<library::Library> opened = library::Library::open(m_databasePath.toStdString());
    if (!opened.ok()) {
        summary = QStringLiteral("The library could not be opened for the scan: %1")
                      .arg(QString::fromStdString(opened.error()));
    } else {
        library::Library& library = opened.value();
        library::ScanOptions options;
        options.cancel = &m_cancel;
        qint64 found = 0;
        options.progress = [this, &found](const library::ScanProgress& step) {
            found = step.songsAdded + step.songsChanged;
            // The texts are copied into the news because the queued call runs later, when the step
            // may be gone.
            ScanNews news{QString::fromStdString(step.folder), QString::fromStdString(step.directory), found};
            QMetaObject::invokeMethod(
                this, [this, news] { emit progress(news); }, Qt::QueuedConnection);
        };
        const lyrics::Result<library::ScanReport> report = library.scan(options);
        if (!report.ok()) {
            summary = QStringLiteral("The scan stopped: %1 What it had read is kept.")
                          .arg(QString::fromStdString(report.error()));
        } else {
            qint64 added = 0, changed = 0, removed = 0;
            for (const library::ScanProgress& folder : report->folders) {
                added += folder.songsAdded;
                changed += folder.songsChanged;
                removed += folder.songsRemoved;
            }
            cancelled = report->cancelled;
            summary = cancelled ? QStringLiteral(
                                      "Scan cancelled: %1 songs new, %2 changed so far; the next scan "
                                      "goes on from there.")
                                      .arg(added)
                                      .arg(changed)
                                : QStringLiteral("Scan done: %1 songs new, %2 changed, %3 gone.")
                                      .arg(added)
                                      .arg(changed)
                                      .arg(removed);
            // The lengths the results show, read once the songs are listed.
            while (!cancelled && !m_cancel) {
                // Small batches let a cancel take effect between them. By now the summary is
                // settled, so a failure or cancel here just ends the reading of lengths.
                const lyrics::Result<int> read = library.readLengths(readLength, kLengthsPerPass);
                if (!read.ok() || read.value() == 0) break;
            }
        }
    }
    // Queued after the progress calls, so it arrives behind them. The running flag is cleared
    // before the signal, which lets a receiver of finished start the next scan.
    QMetaObject::invokeMethod(
        this,
        [this, summary, cancelled] {
            m_running = false;
            emit finished(summary, cancelled);
        },
        Qt::QueuedConnection);
}

}  // namespace syllabeat::night
