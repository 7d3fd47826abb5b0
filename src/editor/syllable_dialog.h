#pragma once
// SyllableDialog, the edit dialog: one syllable's text and time, between its neighbours. It
// reads the editor's list, never its table, and writes back through the editor's overtake.

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;
class QSlider;

namespace syllabeat::ui {
class WaveformView;
}

namespace syllabeat::editor {

class EditorWindow;

class SyllableDialog final : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog and runs the load on the editor's selected entry.
    explicit SyllableDialog(EditorWindow& editor);
    ~SyllableDialog() override;

    // The index in the editor's list of the entry being edited; -1 when none was selected.
    int currsyll = -1;

    QLineEdit* txtSyllText = nullptr;
    QPushButton* cmdAddCRLF = nullptr;
    QLineEdit* txtSyllTime = nullptr;
    QSlider* slider = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    // S outside the text boxes: the time onto where the syllable starts in the song; enabled
    // once the song's onsets are found.
    QPushButton* cmdSnap = nullptr;
    QLabel* lblSyllPos = nullptr;
    QLabel* lblSyllBefore = nullptr;
    QLabel* lblSyllAfter = nullptr;
    QLabel* lblSyllTime = nullptr;
    QLabel* lblTimeBefore = nullptr;
    QLabel* lblTimeAfter = nullptr;
    // The song around the syllable; a click or a drag sets the time as the slider does.
    ui::WaveformView* waveform = nullptr;

    QString syllableText() const;
    QString syllableTime() const;

    void addLineBreak();
    // Space: plays from the edited time to the next syllable's.
    void playSyllable();
    bool isPlaying() const;
    // The edited time onto where the syllable starts, within 120 ms and strictly between the
    // neighbours' times, as a move of the slider; nothing when no onset is in reach.
    void snapToOnset();
    void ok();
    void reject() override;  // Cancel and Escape

private:
    void buildControls();
    void wireEvents();
    void load();
    QString entryAt(int index) const;
    void syllableTextChanged(const QString& text);
    void syllableTimeChanged(const QString& text);
    void sliderMoved(int value);
    // The waveform as the editor's reading of the song stands.
    void showSongSound();
    void showOnsets();
    void timePicked(double seconds);
    // A time that bounds the edited one: a positive number of milliseconds, else nothing.
    static std::optional<int> timedMs(std::optional<int> ms);
    // The slider's maximum: the next syllable's time, or without one the song's length as far
    // as it is known.
    std::optional<int> upperBoundMs() const;
    // Without a timed syllable after: the slider reaches the song's end once it is known.
    void raiseUpperBound();

    EditorWindow& m_editor;
    bool m_sliderSetByCode = false;
    // The neighbours' times as the load read them; nothing where one has none (after: nor
    // where it is 0, which is not timed).
    std::optional<int> m_beforeMs;
    std::optional<int> m_afterMs;
    QShortcut* m_playKey = nullptr;
    QShortcut* m_snapKey = nullptr;
};

}  // namespace syllabeat::editor
