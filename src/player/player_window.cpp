#include "player_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <utility>

#include "about_text.h"
#include "audio_choice.h"
#include "cdg_driver.h"
#include "display_time.h"
#include "dropped_song.h"
#include "empty_lyrics.h"
#include "full_screen_cue.h"
#include "full_screen_window.h"
#include "highlight_driver.h"
#include "lyrics/lyrics_file.h"
#include "media/audio_length.h"
#include "media/media_player.h"
#include "singer_stretches.h"
#include "slider_values.h"
#include "song_source.h"
#include "ui/cdg_view.h"
#include "ui/code_page_text.h"
#include "ui/file_dialogs.h"
#include "ui/file_drop.h"
#include "ui/fonts.h"
#include "ui/lyrics_box.h"
#include "ui/message_boxes.h"
#include "ui/player_slider.h"
#include "ui/player_wrap_button.h"
#include "ui/transport_widget.h"
#include "ui/twips.h"
#include "vocals_setting.h"

namespace syllabeat::player {

namespace {

const QString kCaption = QStringLiteral("Syllabeat");
const QString kFileNotFound = QStringLiteral("File not found!");
constexpr int kClientWidthTwips = 6390;
constexpr int kClientHeightTwips = 6975;
constexpr int kEnlargedOuterHeightTwips = 8070;
// How long the note Ctrl+G leaves in the message line stays.
constexpr int kGuideNoteMs = 4000;

// What each slider does, under the value its tool tip begins with.
const QString kOffsetHelp = QStringLiteral(
    "Here you can adjust the offset between played music and displayed syllables. Normally this is not "
    "necessary. Right click to reset to default value. Ctrl+Right click to go on to the speed slider.");
const QString kSpeedHelp = QStringLiteral(
    "Here you can adjust the playing speed. Right-click to reset to normal speed. Ctrl+Right click to go on "
    "to the key slider.");
const QString kKeyHelp = QStringLiteral(
    "Here you can move the song up or down by semitones to suit your voice; the speed stays. Right click to "
    "reset to the song's own key. Ctrl+Right click to go on to the vocals slider.");
const QString kVocalsHelp = QStringLiteral(
    "Here you can lower the singer's voice, what is panned to the centre, so that you sing in its place; the "
    "bass and the instruments to the sides stay. Right click for the whole voice again. Ctrl+Right click to "
    "go on to the vocal guide.");
const QString kGuideHelp = QStringLiteral(
    "Here you can hear the song's vocal guide, the recording with the singer, in place of its instrumental, "
    "and switch back, without a break; Ctrl+G does the same, also in full screen. Right click for the "
    "instrumental again. Ctrl+Right click to go on to the time offset slider.");

QFont sansBold() { return ui::windowFont(QStringLiteral("MS Sans Serif"), 8.25, true); }

QString withoutAccessKey(QString caption) {
    // "&&" shows one "&"; a lone "&" marks the access key.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(withoutAccessKey(caption));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    label->setAccessibleName(text);
    return label;
}

// The captions the header labels are spoken with (and, but for the song name's, shown beside).
const QString kSongnameCaption = QStringLiteral("Song name:");
const QString kAuthorCaption = QStringLiteral("Artist:");
const QString kCYearCaption = QStringLiteral("Copyright / Year:");
const QString kWriterCaption = QStringLiteral("Edited / entered by:");

// A header label speaks its caption with its value, so that an empty one still has a name.
void showHeaderField(QLabel* label, const QString& spokenCaption, const QString& value) {
    label->setText(value);
    label->setAccessibleName(spokenCaption + QStringLiteral(" ") + value);
}

}  // namespace

PlayerWindow::PlayerWindow(media::MediaPlayer& player, ui::FileDialogs& fileDialogs, ui::MessageBoxes& messageBoxes,
                           QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_player(player),
      m_fileDialogs(fileDialogs),
      m_messageBoxes(messageBoxes) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kCaption);
    setAccessibleName(kCaption);
    // The window's default font, for the controls that name none: Arial has the widths of the
    // old dialog font, so the captions fit the boxes the layout gives them.
    setFont(ui::windowFont(QStringLiteral("Arial"), 8.25));
    // The default size is the smallest: every control has its place there, and a larger
    // window gives the lyrics more room.
    m_defaultSize = ui::twipsSize(kClientWidthTwips, kClientHeightTwips);
    setMinimumSize(m_defaultSize);
    resize(m_defaultSize);

    buildControls();
    m_highlight = new HighlightDriver(LoopFields{FullScreenMode, Current, SyllPosition, TheOffset, Correct}, m_sylls,
                                      m_player, *this, this);
    m_sungColouring = new SungColourDriver(m_highlight->clock(), TheOffset, Correct, m_player, *this, this);
    m_cdgDriver = new CdgDriver(m_player, this);
    m_cdgDriver->addView(cdgView);
    wireControls();
    new ui::FileDrop(*this, droppedSongFile, [this](const QString& file) { openDroppedFile(file, *this); });
    // The remembered setting is in force from the first play.
    if (m_player.vocals() != sliVocals->value()) m_player.setVocals(sliVocals->value());

    // The load event's first step. (Qt's open dialog shows no read-only box and never asks
    // to overwrite, so no open-file flags are needed.)
    Correct = 100;
    TheOffset = 1000;
}

PlayerWindow::~PlayerWindow() {
    m_highlight->halt();
    m_sungColouring->halt();
    m_cdgDriver->halt();
}

void PlayerWindow::buildControls() {
    using ui::twipsRect;

    lblSongname = makeLabel(this, "lblSongname", QStringLiteral("No file loaded."), twipsRect(120, 120, 6135, 495),
                            Qt::AlignCenter);
    lblSongname->setFont(ui::windowFont(QStringLiteral("Arial"), 18, true, true));
    QPalette navy = lblSongname->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblSongname->setPalette(navy);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    TART = makeLabel(this, "TART", kAuthorCaption, twipsRect(120, 720, 1575, 255), right);
    lblAuthor = makeLabel(this, "lblAuthor", QString(), twipsRect(1800, 720, 4575, 255));
    TYER = makeLabel(this, "TYER", kCYearCaption, twipsRect(120, 960, 1575, 255), right);
    lblCYear = makeLabel(this, "lblCYear", QString(), twipsRect(1800, 960, 4695, 255));
    TIT3 = makeLabel(this, "TIT3", kWriterCaption, twipsRect(120, 1200, 1575, 255), right);
    lblWriter = makeLabel(this, "lblWriter", QString(), twipsRect(1800, 1200, 4695, 255));
    for (QLabel* value : {lblAuthor, lblCYear, lblWriter}) value->setFont(sansBold());
    showHeaderField(lblAuthor, kAuthorCaption, QString());
    showHeaderField(lblCYear, kCYearCaption, QString());
    showHeaderField(lblWriter, kWriterCaption, QString());

    lblLyrics = new ui::LyricsBox(this);
    lblLyrics->setObjectName(QStringLiteral("lblLyrics"));
    lblLyrics->setAccessibleName(QStringLiteral("Lyrics"));
    lblLyrics->setGeometry(twipsRect(120, 1560, 6135, 3735));
    lblLyrics->setFont(ui::windowFont(QStringLiteral("Arial"), 15.75, true));
    lblLyrics->setBackgroundColor(palette().color(QPalette::Window));
    cdgView = new ui::CdgView(this);
    cdgView->setObjectName(QStringLiteral("cdgView"));
    cdgView->setAccessibleName(QStringLiteral("Song graphics"));
    cdgView->setGeometry(lblLyrics->geometry());
    cdgView->hide();

    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setAccessibleName(QStringLiteral("File name"));
    txtFile->setGeometry(twipsRect(120, 5400, 5775, 285));
    txtFile->setToolTip(QStringLiteral("This is the file name of the currently loaded SBT or MP3 (WMA, WAV) file."));

    cmdBrowse = makeButton(this, "cmdBrowse", QStringLiteral("..."), twipsRect(5880, 5400, 375, 270));
    cmdBrowse->setToolTip(QStringLiteral("Browse files..."));
    cmdBrowse->setAccessibleName(QStringLiteral("Browse files..."));

    wmpPlayer = new ui::TransportWidget(m_player, this);
    wmpPlayer->setObjectName(QStringLiteral("wmpPlayer"));
    wmpPlayer->setAccessibleName(QStringLiteral("Media player"));
    wmpPlayer->setGeometry(twipsRect(44, 5760, 6320, 675));

    cmdStart = makeButton(this, "cmdStart", QStringLiteral("&Play"), twipsRect(120, 6120, 1335, 375));
    cmdStop = makeButton(this, "cmdStop", QStringLiteral("&Stop"), twipsRect(120, 6480, 1335, 375));
    // As high as two buttons, its caption on two lines.
    cmdFullScreen = new ui::WrappingButton(QStringLiteral("Go to &full screen mode"), this);
    cmdFullScreen->setObjectName(QStringLiteral("cmdFullScreen"));
    cmdFullScreen->setAccessibleName(withoutAccessKey(cmdFullScreen->text()));
    cmdFullScreen->setGeometry(twipsRect(1680, 6120, 1455, 735));
    cmdFullScreen->setAutoDefault(false);
    cmdFullScreen->setFont(sansBold());
    cmdEdit = makeButton(this, "cmdEdit", QStringLiteral("Edit/&New..."), twipsRect(3360, 6120, 1335, 375));
    cmdEdit->setToolTip(QStringLiteral("Click here to create a new lyrics file or to edit an existing one."));

    sliCorrect = new ui::PlayerSlider(this);
    sliCorrect->setObjectName(QStringLiteral("sliCorrect"));
    sliCorrect->setAccessibleName(QStringLiteral("Time offset"));
    sliCorrect->setGeometry(twipsRect(3280, 6540, 1503, 270));
    sliCorrect->setRange(kOffsetMin, kOffsetMax);
    sliCorrect->setValue(kOffsetDefault);
    sliCorrect->setSingleStep(5);
    sliCorrect->setPageStep(25);
    sliCorrect->setTickInterval(1000);

    sliSpeed = new ui::PlayerSlider(this);
    sliSpeed->setObjectName(QStringLiteral("sliSpeed"));
    sliSpeed->setAccessibleName(QStringLiteral("Speed"));
    sliSpeed->setGeometry(twipsRect(3280, 6540, 1503, 270));
    sliSpeed->setRange(kSpeedMin, kSpeedMax);
    sliSpeed->setValue(kSpeedDefault);
    sliSpeed->setSingleStep(1);
    sliSpeed->setPageStep(3);
    sliSpeed->setTickInterval(9);
    sliSpeed->hide();

    sliKey = new ui::PlayerSlider(this);
    sliKey->setObjectName(QStringLiteral("sliKey"));
    sliKey->setAccessibleName(QStringLiteral("Key"));
    sliKey->setGeometry(twipsRect(3280, 6540, 1503, 270));
    sliKey->setRange(kKeyMin, kKeyMax);
    sliKey->setValue(kKeyDefault);
    sliKey->setSingleStep(1);
    sliKey->setPageStep(1);
    sliKey->setTickInterval(6);  // counted from the minimum: the song's own key has a tick
    sliKey->hide();

    sliVocals = new ui::PlayerSlider(this);
    sliVocals->setObjectName(QStringLiteral("sliVocals"));
    sliVocals->setAccessibleName(QStringLiteral("Vocals"));
    sliVocals->setGeometry(twipsRect(3280, 6540, 1503, 270));
    sliVocals->setRange(kVocalsMin, kVocalsMax);
    sliVocals->setValue(storedVocals());
    sliVocals->setSingleStep(5);
    sliVocals->setPageStep(25);
    sliVocals->setTickInterval(50);
    sliVocals->hide();

    sliGuide = new ui::PlayerSlider(this);
    sliGuide->setObjectName(QStringLiteral("sliGuide"));
    sliGuide->setAccessibleName(QStringLiteral("Vocal guide"));
    sliGuide->setGeometry(twipsRect(3280, 6540, 1503, 270));
    sliGuide->setRange(kGuideInstrumental, kGuideVocals);
    sliGuide->setValue(kGuideInstrumental);
    sliGuide->setSingleStep(1);
    sliGuide->setPageStep(1);
    sliGuide->setTickInterval(1);
    sliGuide->setEnabled(false);  // until a song with a guide is shown
    sliGuide->hide();
    for (ui::PlayerSlider* slider : sliders()) slider->setToolTip(sliderToolTip(slider));

    cmdInfo = makeButton(this, "cmdInfo", QStringLiteral("&About..."), twipsRect(4920, 6120, 1335, 375));
    cmdExit = makeButton(this, "cmdExit", QStringLiteral("E&xit"), twipsRect(4920, 6480, 1335, 375));

    LEGAL = makeLabel(this, "LEGAL", legalSaying(), twipsRect(120, 7080, 6135, 495), Qt::AlignCenter);
    LEGAL->setFont(sansBold());
    LEGAL->setWordWrap(true);

    QWidget* order[] = {lblLyrics,  txtFile,  cmdBrowse, wmpPlayer, cmdStart, cmdStop, cmdFullScreen, cmdEdit,
                        sliCorrect, sliSpeed, sliKey,    sliVocals, sliGuide, cmdInfo, cmdExit};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    buildNightControls();
}

void PlayerWindow::wireControls() {
    connect(txtFile, &QLineEdit::textChanged, this, &PlayerWindow::txtFile_Change);
    connect(cmdBrowse, &QPushButton::clicked, this, &PlayerWindow::cmdBrowse_Click);
    connect(cmdStart, &QPushButton::clicked, this, &PlayerWindow::cmdStart_Click);
    connect(cmdStop, &QPushButton::clicked, this, &PlayerWindow::cmdStop_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &PlayerWindow::cmdEdit_Click);
    connect(cmdFullScreen, &QPushButton::clicked, this, &PlayerWindow::cmdFullScreen_Click);
    connect(cmdInfo, &QPushButton::clicked, this, &PlayerWindow::cmdInfo_Click);
    connect(cmdExit, &QPushButton::clicked, this, &PlayerWindow::cmdExit_Click);
    // The window's cancel button: a plain window has no dialog roles, so Escape is bound.
    // Bound to this window's own controls, so that Escape in the full-screen window (a tool
    // window of this one) closes only that window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cmdExit, &QPushButton::click);
    // At once, not through a button's access key, which clicks a tenth of a second later.
    auto* guide =
        new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(guide, &QShortcut::activated, this, &PlayerWindow::switchVocalGuide);
    m_guideNoteEnd = new QTimer(this);
    m_guideNoteEnd->setSingleShot(true);
    m_guideNoteEnd->setInterval(kGuideNoteMs);
    connect(m_guideNoteEnd, &QTimer::timeout, this, [this] {
        if (!sliGuide->engaged()) wmpPlayer->showNote(QString());
    });

    connect(sliCorrect, &QSlider::valueChanged, this, &PlayerWindow::applyCorrect);
    connect(sliCorrect, &ui::PlayerSlider::mouseMoved, this, &PlayerWindow::applyCorrect);
    connect(sliCorrect, &ui::PlayerSlider::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { sliderPressed(sliCorrect, b, m); });
    connect(sliSpeed, &QSlider::valueChanged, this, &PlayerWindow::applySpeed);
    connect(sliSpeed, &ui::PlayerSlider::mouseMoved, this, &PlayerWindow::applySpeed);
    connect(sliSpeed, &ui::PlayerSlider::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { sliderPressed(sliSpeed, b, m); });
    connect(sliKey, &QSlider::valueChanged, this, &PlayerWindow::applyKey);
    connect(sliKey, &ui::PlayerSlider::mouseMoved, this, &PlayerWindow::applyKey);
    connect(sliKey, &ui::PlayerSlider::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { sliderPressed(sliKey, b, m); });
    connect(sliVocals, &QSlider::valueChanged, this, &PlayerWindow::applyVocals);
    connect(sliVocals, &ui::PlayerSlider::mouseMoved, this, &PlayerWindow::applyVocals);
    connect(sliVocals, &ui::PlayerSlider::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { sliderPressed(sliVocals, b, m); });
    connect(sliGuide, &QSlider::valueChanged, this, &PlayerWindow::applyGuide);
    connect(sliGuide, &ui::PlayerSlider::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { sliderPressed(sliGuide, b, m); });
    for (ui::PlayerSlider* slider : sliders())
        connect(slider, &ui::PlayerSlider::engagedChanged, this, [this, slider](bool engaged) {
            // The song may have changed since the tip was made (mono or not).
            slider->setToolTip(sliderToolTip(slider));
            wmpPlayer->showNote(engaged ? sliderValueText(slider) : QString());
        });

    connect(&m_player, &media::MediaPlayer::positionChange, this, &PlayerWindow::wmpPlayer_PositionChange);
    // The song's end and a failure stop it without a command of this window: the button
    // names the next action whoever changed the state. A pause comes only from Pause, which
    // sets the caption itself.
    connect(&m_player, &media::MediaPlayer::playStateChanged, this, &PlayerWindow::followPlayState);
}

FullScreenWindow& PlayerWindow::fullScreen() {
    if (m_fullScreen == nullptr) {
        m_fullScreen = new FullScreenWindow(*this);
        new ui::FileDrop(*m_fullScreen, droppedSongFile,
                         [this](const QString& file) { openDroppedFile(file, *m_fullScreen); });
        m_cdgDriver->addView(m_fullScreen->cdgFullView);
    }
    return *m_fullScreen;
}

void PlayerWindow::takeCommandLine(const QString& fileName, const StartSettings& settings) {
    if (settings.keySemitones) sliKey->setValue(*settings.keySemitones);
    if (settings.speedTenths) sliSpeed->setValue(*settings.speedTenths);
    // For this run: the setting the user left on the slider stays remembered.
    m_rememberVocals = false;
    if (settings.vocalsPercent) sliVocals->setValue(*settings.vocalsPercent);
    m_rememberVocals = true;
    if (!fileName.isEmpty()) txtFile->setText(fileName);
}

void PlayerWindow::focusLyrics() { lblLyrics->setFocus(Qt::OtherFocusReason); }

void PlayerWindow::setCaptionPlay() {
    cmdStart->setText(QStringLiteral("&Play"));
    cmdStart->setAccessibleName(QStringLiteral("Play"));
}

void PlayerWindow::setCaptionPause() {
    cmdStart->setText(QStringLiteral("&Pause"));
    cmdStart->setAccessibleName(QStringLiteral("Pause"));
}

void PlayerWindow::followPlayState(int playState) {
    if (playState == media::kPlaying)
        setCaptionPause();
    else if (playState == media::kStopped)
        setCaptionPlay();
    if (playState == media::kStopped && m_commandStops == 0 && !m_exiting) emit playbackEnded();
}

void PlayerWindow::txtFile_Change() {
    OnlyTitel = -1;
    cmdStop_Click();
    cmdStart_Click();
    OnlyTitel = 0;
    txtFile->setFocus(Qt::OtherFocusReason);
    if (txtFile->text() == QString::fromUtf16(kLegalPhrase)) enlargeForLegal();
}

void PlayerWindow::enlargeForLegal() {
    // The outer height is given; the frame's share is whatever the window system adds.
    const int frameExtra = frameGeometry().height() - geometry().height();
    const int extraWidth = width() - m_defaultSize.width();
    m_defaultSize.setHeight(ui::twipsToPixels(kEnlargedOuterHeightTwips) - frameExtra);
    setMinimumSize(m_defaultSize);
    resize(m_defaultSize.width() + extraWidth, m_defaultSize.height());
    layOutForSize();
}

void PlayerWindow::cmdStart_Click() {
    focusLyrics();
    const int state = m_player.playState();
    if (state == media::kPlaying) {
        m_player.pause();
        setCaptionPlay();
        return;
    }
    if (state == media::kPaused) {
        // The caption names the next action; a resume that fails leaves nothing to pause.
        if (m_player.play().ok())
            setCaptionPause();
        else
            setCaptionPlay();
        return;
    }
    if (nameLength(txtFile->text()) <= 4) {
        setWindowTitle(kCaption);
        return;
    }
    load();
}

void PlayerWindow::load() {
    ++m_commandStops;
    const auto commandDone = qScopeGuard([this] { --m_commandStops; });
    const QString name = txtFile->text();
    setLyricsBoxes({});
    fullScreen().setSong({}, {}, {});
    m_sungColouring->setProgress({});
    wmpPlayer->showSongLength(QString(), 0.0);
    // The song open now stays unpacked until the name is known to open another.
    const CdgSong held = std::exchange(m_graphicsSong, {});
    // Its pictures too: Play after the title load takes them rather than reading them again.
    m_graphicsOpener.keep(held.graphicsFile, m_cdgDriver->takeGraphics());
    closeGraphicsSong();
    m_imported = {};
    m_guide = {};
    // Each song opens on its instrumental (showing it is the first step of opening it);
    // playing it again after Stop keeps the choice.
    if (OnlyTitel) {
        sliGuide->setValue(kGuideInstrumental);
        showGuide();
    }
    m_syllableParts.clear();

    SongSource source = chooseSongSource(name);
    if (source.kind == SongSource::Kind::Graphics) {
        CdgSong graphicsSong = chooseCdgSong(name, held);
        if (!source.note.isEmpty()) graphicsSong.note = source.note;
        if (graphicsSong.kind != CdgSong::Kind::NotCdg) {
            loadGraphicsSong(std::move(graphicsSong));
            return;
        }
    }
    if (source.kind == SongSource::Kind::Imported || source.kind == SongSource::Kind::Refused) {
        loadImportedSong(std::move(source));
        return;
    }

    // Said before an audio file is looked for: an empty file has no tag to name one by.
    if (const std::optional<QString> empty = emptyLyricsMessage(name)) {
        showHeader(*empty, QString(), QString(), QString());
        if (!OnlyTitel) setCaptionPlay();
        return;
    }

    if (!OnlyTitel) {
        setCaptionPause();
        const AudioChoice audio = chooseAudioFile(name);
        if (audio.kind == AudioChoice::Kind::NotPlayable) {
            setCaptionPlay();  // nothing plays, so Play is what the button offers
            return;
        }
        // A file that cannot be set is a step that fails: the load goes on, and the play
        // below reports it through the component's message.
        if (audio.kind != AudioChoice::Kind::Unreadable) (void)m_player.setFile(audio.audioFile);
        addSongMessage(source.note);  // which file of those beside the audio is shown
        showHeader(QString(), QString(), QString(), QString());
    }

    const lyrics::Result<lyrics::ReadOutcome> read =
        lyrics::ReadLyricsFile(lyrics::LyricsFileName(name.toStdString()), lyrics::ReadMode::Player, m_sylls);
    // A file that ends before its song name holds no song: it is shown like one that cannot
    // be opened, and nothing plays.
    if (!read || read->endedBeforeSongname) {
        showHeader(kFileNotFound, QString(), QString(), QString());
        if (!OnlyTitel) setCaptionPlay();
        return;
    }

    showSong(read->header, read->records);

    if (OnlyTitel) {
        showAudioLength(name);
        OnlyTitel = 0;
        return;
    }
    startSong();
}

void PlayerWindow::showSong(const lyrics::LyricsHeader& header, int records) {
    const QString songname = ui::shownText(header.Songname);
    showHeader(songname, ui::shownText(header.CYear), ui::shownText(header.Author), ui::shownText(header.Writer));
    setWindowTitle(QStringLiteral("Syllabeat - ") + songname);

    setLyricsBoxes(m_sylls.JoinTexts(records));
    if (const auto singers = singerStretches(m_sylls, records, m_syllableParts); !singers.empty()) {
        lblLyrics->setSingers(singers);
        fullScreen().lblFullLyrics->setSingers(singers);
    }
    fullScreen().setSong(songname, ui::shownText(header.Author), sungLines(m_sylls, records));
    m_sungColouring->setProgress(SungProgress(m_sylls, records));
    m_highlight->setRecords(records);
    m_highlight->wake();  // a running loop reads the new table at its next comparison
}

void PlayerWindow::startSong() {
    if (!m_player.play().ok()) setCaptionPlay();
    focusLyrics();
    Current = 0;
    SyllPosition = 0;
    m_highlight->start();
}

void PlayerWindow::showAudioLength(const QString& name) {
    const AudioChoice audio = chooseAudioFile(name);
    if (audio.kind != AudioChoice::Kind::FromTag && audio.kind != AudioChoice::Kind::AsNamed) return;
    // The component's own length is already on the bar when it holds this file.
    if (audio.audioFile == m_player.file()) return;
    wmpPlayer->showSongLength(audio.audioFile, media::audioLengthSeconds(audio.audioFile));
}

void PlayerWindow::loadTitle() {
    if (nameLength(txtFile->text()) <= 4) return;
    OnlyTitel = -1;
    load();
    OnlyTitel = 0;
}

void PlayerWindow::showHeader(const QString& songname, const QString& cyear, const QString& author,
                              const QString& writer) {
    showHeaderField(lblSongname, kSongnameCaption, songname);
    showHeaderField(lblCYear, kCYearCaption, cyear);
    showHeaderField(lblAuthor, kAuthorCaption, author);
    showHeaderField(lblWriter, kWriterCaption, writer);
}

void PlayerWindow::setLyricsBoxes(const std::string& text) {
    lblLyrics->setLyricsText(text);
    fullScreen().lblFullLyrics->setLyricsText(text);
}

void PlayerWindow::cmdStop_Click() {
    ++m_commandStops;
    const auto commandDone = qScopeGuard([this] { --m_commandStops; });
    m_player.stop();
    m_player.setPosition(0.0);
    m_cdgDriver->wake();  // the picture the song starts with
    setCaptionPlay();
    focusLyrics();
}

void PlayerWindow::cmdBrowse_Click() {
    ui::OpenFileRequest request;
    request.title = QStringLiteral("Select SBT file...");
    request.filter = QStringLiteral(
        "Songs (*.SBT *.CDG *.ZIP *.LRC *.TXT *.KAR *.MID *.JSON)|*.SBT;*.CDG;*.ZIP;*.LRC;*.TXT;*.KAR;*.MID;*.JSON");
    request.defaultExtension = QStringLiteral("sbt");
    request.fileName = QString();
    const QString chosen = m_fileDialogs.getOpenFileName(this, request);
    if (!chosen.isEmpty()) openChosenFile(chosen);
    focusLyrics();
}

void PlayerWindow::openChosenFile(const QString& fileName) {
    ++m_commandStops;
    const auto commandDone = qScopeGuard([this] { --m_commandStops; });
    txtFile->setText(fileName);
    m_player.stop();
    m_player.setPosition(0.0);
    StopIt = 0;
    setCaptionPlay();
}

void PlayerWindow::openDroppedFile(const QString& fileName, QWidget& target) {
    openChosenFile(fileName);
    // The drop came from another program's window: the keys come to the one it was dropped on.
    target.activateWindow();
    if (&target == this) focusLyrics();
}

QString PlayerWindow::editorFileText() const {
    if (m_imported.lyricsFile.isEmpty()) return txtFile->text();
    return m_imported.audioFile.isEmpty() ? m_imported.lyricsFile : m_imported.audioFile;
}

void PlayerWindow::cmdEdit_Click() {
    cmdStop_Click();
    if (m_editorOpener) {
        // The editor plays through the same component; the player's highlight waits until
        // the editor has closed.
        m_highlight->setSuspended(true);
        m_sungColouring->setSuspended(true);
        const bool saved = m_editorOpener();
        m_highlight->setSuspended(false);
        m_sungColouring->setSuspended(false);
        // What was saved is what the player shows, a new song's lyrics included, without
        // waiting for Play.
        if (saved) {
            // The lyrics file now beside the audio is what the player shows of that song.
            if (!m_imported.audioFile.isEmpty()) {
                const QSignalBlocker quiet(txtFile);
                txtFile->setText(m_imported.audioFile);
            }
            loadTitle();
            followSongPlaying();
        }
    }
    focusLyrics();
}

void PlayerWindow::followSongPlaying() {
    // Save & Exit leaves the editor's song playing; when that is this song's audio, the
    // highlight picks it up where it is, as if Play had started it.
    if (m_player.playState() != media::kPlaying) return;
    const QString audio =
        m_imported.lyricsFile.isEmpty() ? chooseAudioFile(txtFile->text()).audioFile : m_imported.audioFile;
    if (audio.isEmpty() || audio != m_player.file()) return;
    setCaptionPause();
    m_highlight->start();
}

void PlayerWindow::cmdFullScreen_Click() {
    FullScreenWindow& window = fullScreen();
    // Open, it stays where the user sees it; closed, it opens where the player is now.
    if (!window.isVisible()) window.placeOnOwnersScreen();
    window.show();
    window.raise();
    // On a screen of its own, the keys stay with the host's windows on this one.
    if (!window.onOtherScreen()) window.activateWindow();
    FullScreenMode = -1;
    if (m_player.playState() != media::kPlaying) cmdStart_Click();
}

void PlayerWindow::cmdInfo_Click() {
    ui::MessageRequest request;
    request.title = aboutTitle();
    request.text = aboutText();
    request.icon = ui::MessageIcon::Information;
    request.buttons = ui::MessageButtons::Ok;
    (void)m_messageBoxes.ask(this, request);
    focusLyrics();
}

void PlayerWindow::cmdExit_Click() {
    if (m_exiting) return;
    if (m_exitQuestion && !m_exitQuestion()) {
        focusLyrics();
        return;
    }
    endProgram();
}

void PlayerWindow::endProgram() {
    if (m_exiting) return;
    m_exiting = true;
    m_highlight->halt();
    m_sungColouring->halt();
    m_cdgDriver->halt();
    m_player.stop();
    if (m_exitHandler) {
        m_exitHandler();
        return;
    }
    // Every event loop returns at once, nested ones included; nothing further runs.
    QCoreApplication::exit(0);
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
    if (!m_exiting && m_exitQuestion && !m_exitQuestion()) {
        event->ignore();
        focusLyrics();
        return;
    }
    event->accept();
    endProgram();
}

void PlayerWindow::applyCorrect() {
    Correct = sliCorrect->value();
    afterSliderInput(sliCorrect);
    m_highlight->wake();
    m_sungColouring->wake();
}

void PlayerWindow::applySpeed() {
    const int value = sliSpeed->value();
    TheOffset = theOffsetForSpeed(value);
    m_player.setRate(rateForSpeed(value));
    afterSliderInput(sliSpeed);
    m_highlight->wake();
    m_sungColouring->wake();
    m_cdgDriver->wake();
}

void PlayerWindow::applyKey() {
    m_player.setKey(sliKey->value());
    afterSliderInput(sliKey);
}

void PlayerWindow::applyVocals() {
    m_player.setVocals(sliVocals->value());
    if (m_rememberVocals) storeVocals(sliVocals->value());
    afterSliderInput(sliVocals);
}

void PlayerWindow::applyGuide() {
    m_player.setGuideHeard(sliGuide->value() == kGuideVocals && !m_guide.file.isEmpty());
    afterSliderInput(sliGuide);
}

void PlayerWindow::showGuide() {
    const bool available = !m_guide.file.isEmpty();
    if (!available) sliGuide->setValue(kGuideInstrumental);
    sliGuide->setEnabled(available);
    sliGuide->setToolTip(sliderToolTip(sliGuide));
}

void PlayerWindow::switchVocalGuide() {
    if (sliGuide->isEnabled()) sliGuide->setValue(kGuideVocals - sliGuide->value());
    wmpPlayer->showNote(sliderValueText(sliGuide));
    m_guideNoteEnd->start();
}

void PlayerWindow::mousePressEvent(QMouseEvent* event) {
    for (ui::PlayerSlider* slider : sliders()) {
        if (slider->isVisible() && !slider->isEnabled() && slider->geometry().contains(event->position().toPoint())) {
            sliderPressed(slider, event->button(), event->modifiers());
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void PlayerWindow::applySlider(ui::PlayerSlider* slider) {
    if (slider == sliCorrect)
        applyCorrect();
    else if (slider == sliSpeed)
        applySpeed();
    else if (slider == sliKey)
        applyKey();
    else if (slider == sliVocals)
        applyVocals();
    else
        applyGuide();
}

QString PlayerWindow::sliderValueText(const ui::PlayerSlider* slider) const {
    if (slider == sliCorrect) return offsetText(slider->value());
    if (slider == sliSpeed) return speedText(slider->value());
    if (slider == sliKey) return keyText(slider->value());
    if (slider == sliGuide) {
        if (slider->isEnabled()) return guideText(slider->value());
        return m_guide.missing.isEmpty() ? kNoVocalGuide : m_guide.missing;
    }
    return m_player.songIsMono() ? kMonoVocals : vocalsText(slider->value());
}

QString PlayerWindow::sliderToolTip(const ui::PlayerSlider* slider) const {
    const QString& help = slider == sliCorrect  ? kOffsetHelp
                          : slider == sliSpeed  ? kSpeedHelp
                          : slider == sliKey    ? kKeyHelp
                          : slider == sliVocals ? kVocalsHelp
                                                : kGuideHelp;
    return sliderValueText(slider) + QLatin1Char('\n') + help;
}

void PlayerWindow::afterSliderInput(ui::PlayerSlider* slider) {
    slider->setToolTip(sliderToolTip(slider));
    if (slider->engaged()) {
        wmpPlayer->showNote(sliderValueText(slider));
        // A tip already up follows the value instead of showing the one it was opened with.
        if (QToolTip::isVisible() && slider->underMouse())
            QToolTip::showText(slider->mapToGlobal(QPoint(0, slider->height())), slider->toolTip(), slider);
    }
    // The keys stay with a slider that holds them, so the arrow keys go on moving it; a value
    // set any other way (a mouse passing over it) leaves the singer's keys in the lyrics.
    if (!slider->hasFocus()) focusLyrics();
}

void PlayerWindow::sliderPressed(ui::PlayerSlider* slider, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    ui::PlayerSlider* shown = slider;
    if (button == Qt::RightButton && modifiers == Qt::NoModifier) {
        const int defaultValue = slider == sliCorrect  ? kOffsetDefault
                                 : slider == sliSpeed  ? kSpeedDefault
                                 : slider == sliKey    ? kKeyDefault
                                 : slider == sliVocals ? kVocalsDefault
                                                       : kGuideInstrumental;
        // An unchanged value raises no change, yet the default must be in force.
        if (slider->value() == defaultValue)
            applySlider(slider);
        else
            slider->setValue(defaultValue);
    } else if (button == Qt::RightButton && modifiers == Qt::ControlModifier) {
        // Offset, speed, key, vocals, guide, and round again.
        const auto round = sliders();
        shown = round[(std::find(round.begin(), round.end(), slider) - round.begin() + 1) % round.size()];
        slider->hide();
        shown->show();
    }
    // A click hands the slider the keys, so that the arrow keys move it on from here; a
    // disabled one cannot take them, and the singer's keys go back to the lyrics.
    if (shown->isEnabled())
        shown->setFocus(Qt::MouseFocusReason);
    else
        focusLyrics();
}

void PlayerWindow::wmpPlayer_PositionChange() {
    Current = 0;
    SyllPosition = 0;
    focusLyrics();
    m_highlight->wake();
    m_sungColouring->wake();
}

void PlayerWindow::setSelectionStart(LyricsTarget box, long offset) {
    if (box == LyricsTarget::Player)
        lblLyrics->setSelectionStart(offset);
    else
        fullScreen().lblFullLyrics->setSelectionStart(offset);
}

void PlayerWindow::setSelectionLength(LyricsTarget box, long length) {
    if (box == LyricsTarget::Player)
        lblLyrics->setSelectionLength(length);
    else
        fullScreen().lblFullLyrics->setSelectionLength(length);
    // A new syllable: its colour starts now, repainted with the selection in one pass.
    if (box == LyricsTarget::Player) m_sungColouring->wake();
}

bool PlayerWindow::coveredByFullScreen() const {
    return m_fullScreen != nullptr && m_fullScreen->isVisible() && m_fullScreen->isActiveWindow() &&
           m_fullScreen->screen() == screen();
}

double PlayerWindow::showSung(const SungPoint& point) {
    const ui::LyricsBox::Sung sung{point.start, point.length, point.fraction};
    double widest = 0.0;
    // Full screen, while it is the active window on the player's screen, covers the player's
    // window: painting the player's box under it, its colour and its selection, cost a quarter
    // of the colouring's CPU for nothing. Its selection still moves, and a screen reader is
    // still told. Closing or leaving full screen wakes the colouring, which brings the
    // player's box up to date in one repaint.
    const bool covered = coveredByFullScreen();
    if (lblLyrics->viewport()->updatesEnabled() == covered) lblLyrics->viewport()->setUpdatesEnabled(!covered);
    if (!covered) {
        lblLyrics->setSung(sung);
        widest = lblLyrics->sungWidth();
    }
    if (m_fullScreen != nullptr) {
        m_fullScreen->lblFullLyrics->setSung(sung);
        widest = std::max(widest, m_fullScreen->lblFullLyrics->sungWidth());
    }
    return widest;
}

}  // namespace syllabeat::player
