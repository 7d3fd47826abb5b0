#pragma once
// The player window: the loaded song's header and lyrics, the file box, the media player
// component's controls, the playback commands, the offset, speed, key and vocals sliders, and the
// commands that open the editor and the full-screen window.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "cdg_song.h"
#include "command_line.h"
#include "graphics_opener.h"
#include "highlight_loop.h"
#include "lyrics/lyrics_file.h"
#include "lyrics/syllable_table.h"
#include "song_source.h"
#include "sung_colour_driver.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace syllabeat::media {
class MediaPlayer;
}  // namespace syllabeat::media

namespace syllabeat::ui {
class CdgView;
class TransportWidget;
class FileDialogs;
class LyricsBox;
class MessageBoxes;
class PlayerSlider;
}  // namespace syllabeat::ui

namespace syllabeat::player {

class CdgDriver;
class HighlightDriver;
class FullScreenWindow;

class PlayerWindow : public QWidget, private SelectionSink, private SungSink {
    Q_OBJECT
public:
    PlayerWindow(media::MediaPlayer& player, ui::FileDialogs& fileDialogs, ui::MessageBoxes& messageBoxes,
                 QWidget* parent = nullptr);
    ~PlayerWindow() override;

    // Start-up's last steps: the key and speed asked for go to their sliders, then the
    // command line's file name (already taken as one text) goes into the file box, which
    // loads it at once. Call before the window is first shown.
    void takeCommandLine(const QString& fileName, const StartSettings& settings = {});

    // Opening the editor is the editor's own; until it is set, Edit/New only stops. The
    // opener returns once the editor has closed, true when it saved the lyrics file.
    void setEditorOpener(std::function<bool()> opener) { m_editorOpener = std::move(opener); }
    // What Exit does; by default the program ends at once.
    void setExitHandler(std::function<void()> handler) { m_exitHandler = std::move(handler); }
    // What Edit/New hands the editor: the file box's text, or, for a song of another tool, its
    // audio file (beside which Save & Exit makes the lyrics file) and the file to import.
    QString editorFileText() const;
    QString editorImportFile() const { return m_imported.lyricsFile; }

    // Public fields, in the order and with the types the windows share them. Browse clears
    // StopIt and nothing sets it: the highlight loop does not read it, since a new playback
    // replaces a running loop, Stop leaves it waiting (it costs nothing while nothing plays)
    // and Exit halts it.
    std::int16_t StopIt = 0;
    std::int16_t OnlyTitel = 0;
    std::int16_t FullScreenMode = 0;
    double Current = 0;
    double SyllPosition = 0;
    std::int16_t TheOffset = 0;
    double Correct = 0;

    media::MediaPlayer& mediaPlayer() { return m_player; }
    const lyrics::Sylls& sylls() const { return m_sylls; }
    HighlightDriver& highlight() { return *m_highlight; }
    SungColourDriver& sungColouring() { return *m_sungColouring; }
    CdgDriver& graphics() { return *m_cdgDriver; }
    // The full-screen window, made on first use.
    FullScreenWindow& fullScreen();
    FullScreenWindow* fullScreenIfMade() const { return m_fullScreen; }

    // The Play command's handler, also run by the file box and the full-screen command.
    void cmdStart_Click();
    void cmdStop_Click();
    // Ctrl+G, here and in full screen: the song's vocal guide in place of its instrumental, or
    // back; a song without one says why in the message line.
    void switchVocalGuide();
    void focusLyrics();
    // Full screen, while it is the active window on the player's screen, covers this window.
    bool coveredByFullScreen() const;
    // Full screen was activated, left or closed: the picture view stops or starts drawing.
    void followFullScreenCover();

    // Controls, named as their objectNames.
    QLabel* lblSongname = nullptr;
    QLabel* TART = nullptr;
    QLabel* lblAuthor = nullptr;
    QLabel* TYER = nullptr;
    QLabel* lblCYear = nullptr;
    QLabel* TIT3 = nullptr;
    QLabel* lblWriter = nullptr;
    ui::LyricsBox* lblLyrics = nullptr;
    // An MP3+CDG song's pictures, in the lyrics' place.
    ui::CdgView* cdgView = nullptr;
    QLineEdit* txtFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    ui::TransportWidget* wmpPlayer = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdFullScreen = nullptr;
    QPushButton* cmdEdit = nullptr;
    ui::PlayerSlider* sliCorrect = nullptr;
    ui::PlayerSlider* sliSpeed = nullptr;
    ui::PlayerSlider* sliKey = nullptr;
    ui::PlayerSlider* sliVocals = nullptr;
    // The vocal guide's switch: the instrumental (0) or the vocals (1); disabled, with why in
    // its tool tip, for a song without both.
    ui::PlayerSlider* sliGuide = nullptr;
    QPushButton* cmdInfo = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* LEGAL = nullptr;

    // The karaoke night (player_window_night.cpp): "Songs" and Ctrl+L open the song library
    // through the opener; the line about who sings next shows over the lyrics' foot; Exit
    // asks the question first and ends only on a yes.
    QPushButton* cmdSongs = nullptr;
    QLabel* lblNext = nullptr;
    void setLibraryOpener(std::function<void()> opener) { m_libraryOpener = std::move(opener); }
    void setExitQuestion(std::function<bool()> question) { m_exitQuestion = std::move(question); }
    void showNextLine(const QString& line, const QString& countdown);
    // What Exit does once it may: ends the program without asking (a logout, SIGTERM).
    void endProgram();

signals:
    // The song stopped by itself (its end, or a failure), not by a command of this window.
    void playbackEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A disabled slider hands its presses to the window, which goes round from it all the same.
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void wireControls();

    void txtFile_Change();
    void cmdBrowse_Click();
    // Browse's choice and a dropped file: the file box takes the name and loads it, stopped.
    void openChosenFile(const QString& fileName);
    void openDroppedFile(const QString& fileName, QWidget& target);
    void cmdEdit_Click();
    void cmdFullScreen_Click();
    void cmdInfo_Click();
    void cmdExit_Click();
    void wmpPlayer_PositionChange();
    void applyCorrect();
    void applySpeed();
    void applyKey();
    void applyVocals();
    void applyGuide();
    // The guide slider after the song's guide became known: enabled with one, its tip saying why not without.
    void showGuide();
    // The sliders in the order Ctrl+right click goes round them.
    std::array<ui::PlayerSlider*, 5> sliders() const { return {sliCorrect, sliSpeed, sliKey, sliVocals, sliGuide}; }
    void applySlider(ui::PlayerSlider* slider);
    // After a slider's value was applied: its tool tip and, while the user works it, the
    // message line say the value; the keyboard focus goes to the lyrics unless it is in it.
    void afterSliderInput(ui::PlayerSlider* slider);
    QString sliderValueText(const ui::PlayerSlider* slider) const;
    QString sliderToolTip(const ui::PlayerSlider* slider) const;
    void sliderPressed(ui::PlayerSlider* slider, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void enlargeForLegal();
    void buildNightControls();
    // The controls' places for the window's size: the default layout, the lyrics grown by
    // what the window has more, the controls below them moved down with the bottom edge.
    void layOutForSize();

    // The load of the Play command's last branch: title-only or full by OnlyTitel.
    void load();
    // The title-only load of the file box's song, as it is on disk now.
    void loadTitle();
    void followSongPlaying();
    // The position bar's total time: the length of the audio file the name leads to, read
    // from the file while the component does not hold it yet.
    void showAudioLength(const QString& name);
    // The four header labels, in the load's order: song name, copyright or year, artist, writer.
    void showHeader(const QString& songname, const QString& cyear, const QString& author, const QString& writer);
    void setLyricsBoxes(const std::string& text);
    // MP3+CDG songs (player_window_cdg.cpp): the load of one, the end of the last one, and
    // the pictures shown in the lyrics' place in both windows.
    void loadGraphicsSong(CdgSong song);
    // A song of another tool (player_window_import.cpp): read into the table and shown as a
    // lyrics file's song is, nothing written.
    void loadImportedSong(SongSource source);
    // The header and the syllables in the table, into both windows, the highlight and the colour.
    void showSong(const lyrics::LyricsHeader& header, int records);
    // The full load's last steps: play, and the highlight from the first syllable.
    void startSong();
    void closeGraphicsSong();
    void showGraphicsSongLength(const CdgSong& song);
    void showGraphicsTitle(const CdgSong& song);
    void takeReadGraphics(const QString& file);
    void showGraphics(bool shown);
    // Adds a sentence to the message line, after what the engine said.
    void addSongMessage(const QString& text);
    void setCaptionPlay();
    void setCaptionPause();
    // The Play/Pause caption after the component's state changed, by a command or by itself.
    void followPlayState(int playState);

    // SelectionSink: the loop's selection into the two boxes.
    void setSelectionStart(LyricsTarget box, long offset) override;
    void setSelectionLength(LyricsTarget box, long length) override;
    // SungSink: the sung part into both boxes.
    double showSung(const SungPoint& point) override;

    media::MediaPlayer& m_player;
    ui::FileDialogs& m_fileDialogs;
    ui::MessageBoxes& m_messageBoxes;
    lyrics::Sylls m_sylls;
    HighlightDriver* m_highlight = nullptr;
    SungColourDriver* m_sungColouring = nullptr;
    CdgDriver* m_cdgDriver = nullptr;
    // The MP3+CDG song open now; a zipped one holds the private folder it was unpacked into,
    // removed with the song.
    CdgSong m_graphicsSong;
    GraphicsOpener m_graphicsOpener;
    // The song of another tool on show: where its words and its audio came from.
    struct ImportedSong {
        QString lyricsFile;
        QString audioFile;
    };
    ImportedSong m_imported;
    // The song's vocal guide, or why it has none (empty for a song that names none).
    struct Guide {
        QString file;
        QString missing;
    };
    Guide m_guide;
    QTimer* m_guideNoteEnd = nullptr;  // takes the note Ctrl+G left in the message line away
    // Of a merged duet on show: the part of each slot from 1 (the table has no room for it).
    std::vector<int> m_syllableParts;
    FullScreenWindow* m_fullScreen = nullptr;
    std::function<bool()> m_editorOpener;
    std::function<void()> m_exitHandler;
    bool m_exiting = false;
    std::function<void()> m_libraryOpener;
    std::function<bool()> m_exitQuestion;
    // Set while a command of this window stops the song, so that the stop is not taken as
    // the song's end.
    int m_commandStops = 0;
    QSize m_defaultSize;
    // Where each control sits at the default size.
    std::vector<std::pair<QWidget*, QRect>> m_defaultPlaces;
    bool m_rememberVocals = true;  // false while the command line sets the vocals for this run
};

// The phrase that, typed into the file box, enlarges the window.
inline constexpr char16_t kLegalPhrase[] = u"wirhörenjetztaufzusingen";

}  // namespace syllabeat::player
