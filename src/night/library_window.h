#pragma once
// "Song library": the search that answers as the host types, the singers' queue in its play
// order with the host's overrides, the night's pause and its skip, hold and stop, and the
// folders with their rescan running in the background. Every control is reached by keyboard
// and has an accessible name. The work is Night's; this window shows it and hands it the
// host's commands.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;

namespace syllabeat::night {

class GuestRequestsBox;
class Night;
class SongResultsModel;
struct ScanNews;

class LibraryWindow final : public QWidget {
    Q_OBJECT
public:
    LibraryWindow(Night& night, QWidget* parent);

    // The queue's rows again, from the database.
    void showQueue();
    void showFolders();
    void showNightState();
    void showMessage(const QString& text);
    void showScanNews(const ScanNews& news);
    void showScanEnd(const QString& summary);

    QLineEdit* txtSearch = nullptr;
    QTableView* lstSongs = nullptr;
    QPushButton* cmdPlayNow = nullptr;
    QPushButton* cmdAddToQueue = nullptr;
    QTableWidget* lstQueue = nullptr;
    QPushButton* cmdMoveUp = nullptr;
    QPushButton* cmdMoveDown = nullptr;
    QPushButton* cmdPlayNext = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdPlayQueue = nullptr;
    QPushButton* cmdSkip = nullptr;
    QPushButton* cmdHold = nullptr;
    QPushButton* cmdStopNight = nullptr;
    QSpinBox* spnPause = nullptr;
    QComboBox* cboScreen = nullptr;
    QLabel* lblMessage = nullptr;
    QListWidget* lstFolders = nullptr;
    QLineEdit* txtFolder = nullptr;
    QPushButton* cmdAddFolder = nullptr;
    QPushButton* cmdRemoveFolder = nullptr;
    QPushButton* cmdRescan = nullptr;
    QPushButton* cmdCancelScan = nullptr;
    QLabel* lblScan = nullptr;
    GuestRequestsBox* guests = nullptr;

    SongResultsModel& results() { return *m_results; }

protected:
    // Delete in the queue removes the chosen entry, whatever window has the shortcut map.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Coming back to the window shows the queue as it is now: the command or the guests' page
    // may have changed it meanwhile, and nothing polls for that.
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void search();
    void playChosenNow();
    void addChosenToQueue();
    void moveChosen(int by);
    void playChosenNext();
    void removeChosen();
    void addTypedFolder();
    void removeChosenFolder();
    int chosenQueuePosition() const;
    // The id of the entry on the chosen row, 0 when none is chosen.
    qint64 chosenQueueEntry() const;
    void chooseQueueRow(int position);

    Night& m_night;
    SongResultsModel* m_results = nullptr;
};

}  // namespace syllabeat::night
