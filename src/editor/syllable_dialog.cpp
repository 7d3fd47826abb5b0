#include "syllable_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "analysis/start_snap.h"
#include "editor/song_analysis.h"
#include "editor_messages.h"
#include "editor_window.h"
#include "entry_items.h"
#include "fit_text.h"
#include "list_entry.h"
#include "onset_snap.h"
#include "refused_character.h"
#include "slider_steps.h"
#include "syllable_preview.h"
#include "ui/code_page_text.h"
#include "ui/fonts.h"
#include "ui/message_boxes.h"
#include "ui/screen_fit.h"
#include "ui/twips.h"
#include "ui/waveform_view.h"
#include "waveform_span.h"
#include "whole_number.h"

namespace syllabeat::editor {

namespace {

const QString kMs = QStringLiteral(" ms");

QLabel* label(QWidget* parent, const char* name, const QString& caption, QRect place, Qt::Alignment alignment,
              bool bold) {
    auto* created = new QLabel(caption, parent);
    created->setObjectName(QLatin1String(name));
    created->setGeometry(place);
    created->setAlignment(alignment | Qt::AlignTop);
    if (bold) created->setFont(ui::windowFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    return created;
}

QFrame* verticalMark(QWidget* parent, const char* name, int xTwips, int topTwips, int bottomTwips) {
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    const int x = ui::twipsToPixels(xTwips);
    const int top = ui::twipsToPixels(topTwips);
    line->setGeometry(x, top, 1, ui::twipsToPixels(bottomTwips) - top);
    return line;
}

// A label that sizes itself to its text; a right-aligned one keeps its right edge.
void setFittingText(QLabel& target, const QString& text) {
    const bool keepRight = target.alignment() & Qt::AlignRight;
    const int right = target.geometry().right();
    target.setText(text);
    target.adjustSize();
    if (keepRight) target.move(right - target.width() + 1, target.y());
}

}  // namespace

SyllableDialog::SyllableDialog(EditorWindow& editor) : QDialog(&editor), m_editor(editor) {
    setObjectName(QStringLiteral("frmEditSyll"));
    setModal(true);
    m_editor.m_editDialog = this;  // overtake reads this dialog
    buildControls();
    wireEvents();
    load();
}

SyllableDialog::~SyllableDialog() {
    if (m_editor.m_editDialog == this) m_editor.m_editDialog = nullptr;
}

void SyllableDialog::buildControls() {
    setWindowTitle(QStringLiteral("Edit selected syllable"));
    setAccessibleName(QStringLiteral("Edit selected syllable"));
    // No system menu and no close box: OK and Cancel are the only ways out.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Taller than the controls above need: the song's waveform stands below them.
    setFixedSize(ui::twipsSize(5355, 5280));
    setFont(ui::windowFont(QStringLiteral("MS Sans Serif"), 8.25));  // the dialog's standard font

    auto* description = label(this, "Description",
                              QStringLiteral("Here you can edit the selected syllable. Use the slider to re-adjust "
                                             "the time at which the syllable should be displayed. You can also enter "
                                             "the time in milliseconds (ms) of the total playing time manually."),
                              ui::twipsRect(120, 120, 5055, 735), Qt::AlignLeft, false);
    description->setWordWrap(true);

    QLabel* textLabel = label(this, "lblText", QStringLiteral("Syllable text:"), ui::twipsRect(120, 1050, 1335, 255),
                              Qt::AlignLeft, false);
    txtSyllText = new QLineEdit(this);
    txtSyllText->setObjectName(QStringLiteral("txtSyllText"));
    txtSyllText->setAccessibleName(QStringLiteral("Syllable text"));
    txtSyllText->setGeometry(ui::twipsRect(1440, 1000, 2175, 333));
    textLabel->setBuddy(txtSyllText);

    cmdAddCRLF = new QPushButton(QStringLiteral("Add line break"), this);
    cmdAddCRLF->setObjectName(QStringLiteral("cmdAddCRLF"));
    cmdAddCRLF->setAccessibleName(QStringLiteral("Add line break"));
    cmdAddCRLF->setGeometry(ui::twipsRect(3720, 1000, 1388, 333));

    QLabel* timeLabel = label(this, "STIME", QStringLiteral("Syllable time:"), ui::twipsRect(120, 1560, 1215, 255),
                              Qt::AlignLeft, false);
    txtSyllTime = new QLineEdit(this);
    txtSyllTime->setObjectName(QStringLiteral("txtSyllTime"));
    txtSyllTime->setAccessibleName(QStringLiteral("Syllable time in milliseconds"));
    txtSyllTime->setGeometry(ui::twipsRect(1440, 1500, 2175, 333));
    timeLabel->setBuddy(txtSyllTime);
    label(this, "MSECL", QStringLiteral("ms"), ui::twipsRect(3765, 1560, 735, 255), Qt::AlignLeft, false);

    slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("slider"));
    slider->setAccessibleName(QStringLiteral("Syllable position"));
    slider->setToolTip(QStringLiteral("Use the slider to adjust the syllable's position."));
    slider->setAccessibleDescription(slider->toolTip());
    slider->setGeometry(ui::twipsRect(165, 2205, 5090, 375));
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setRange(0, 10);
    slider->setValue(3);

    verticalMark(this, "GRPH1", 360, 2520, 3000);
    verticalMark(this, "GRPH2", 5040, 2520, 3000);

    // Beneath the neighbours' labels.
    lblSyllPos = label(this, "lblSyllPos", QStringLiteral("syllable"), ui::twipsRect(120, 2640, 5025, 195),
                       Qt::AlignHCenter, true);
    QPalette blue = lblSyllPos->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    lblSyllPos->setPalette(blue);
    lblSyllBefore =
        label(this, "lblSyllBefore", QStringLiteral("before"), ui::twipsRect(444, 2640, 555, 195), Qt::AlignLeft, true);
    lblSyllAfter =
        label(this, "lblSyllAfter", QStringLiteral("after"), ui::twipsRect(4440, 2640, 525, 195), Qt::AlignRight, true);

    lblTimeBefore =
        label(this, "lblTimeBefore", QStringLiteral("x ms"), ui::twipsRect(444, 2835, 315, 195), Qt::AlignLeft, false);
    lblTimeAfter =
        label(this, "lblTimeAfter", QStringLiteral("x ms"), ui::twipsRect(4320, 2835, 650, 195), Qt::AlignRight, false);
    // Above the neighbours' times, transparent so they show through.
    lblSyllTime = label(this, "lblSyllTime", QStringLiteral("x ms"), ui::twipsRect(120, 2835, 5055, 210),
                        Qt::AlignHCenter, false);
    lblSyllTime->setAttribute(Qt::WA_TranslucentBackground);
    lblSyllTime->setAutoFillBackground(false);

    lblSyllPos->setAccessibleName(QStringLiteral("Edited syllable"));
    lblSyllBefore->setAccessibleName(QStringLiteral("Syllable before"));
    lblSyllAfter->setAccessibleName(QStringLiteral("Syllable after"));
    lblSyllTime->setAccessibleName(QStringLiteral("Edited syllable's time"));
    lblTimeBefore->setAccessibleName(QStringLiteral("Time before"));
    lblTimeAfter->setAccessibleName(QStringLiteral("Time after"));

    waveform = new ui::WaveformView(this);
    waveform->setObjectName(QStringLiteral("waveform"));
    waveform->setAccessibleName(QStringLiteral("Song around the syllable"));
    waveform->setToolTip(
        QStringLiteral("The song from the syllable before to the one after; the ticks at the bottom are where "
                       "sounds start. Click or drag: set the syllable's time. Space: play from the syllable's time "
                       "to the next syllable's. S: snap the time to the nearest tick."));
    waveform->setAccessibleDescription(waveform->toolTip());
    waveform->setGeometry(ui::twipsRect(120, 3150, 5115, 1200));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAccessibleName(QStringLiteral("OK"));
    cmdOK->setGeometry(ui::twipsRect(2400, 4770, 1335, 375));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAccessibleName(QStringLiteral("Cancel"));
    cmdCancel->setGeometry(ui::twipsRect(3840, 4770, 1335, 375));
    // Left of OK, under the waveform whose ticks it snaps to.
    cmdSnap = new QPushButton(QStringLiteral("&Snap"), this);
    cmdSnap->setObjectName(QStringLiteral("cmdSnap"));
    cmdSnap->setAccessibleName(QStringLiteral("Snap to onset"));
    cmdSnap->setToolTip(
        QStringLiteral("S: move the syllable's time to where a sound starts (a tick under the waveform), when one "
                       "is within 120 ms and between the syllables before and after."));
    cmdSnap->setAccessibleDescription(cmdSnap->toolTip());
    cmdSnap->setGeometry(ui::twipsRect(120, 4770, 1335, 375));
    cmdSnap->setEnabled(false);

    for (QLabel* fixed : {description, textLabel, timeLabel}) shrinkFontToFit(*fixed);
    // A screen too small for the dialog (a large scale factor) scrolls it instead.
    ui::fitToScreen(*this);

    QWidget::setTabOrder(txtSyllText, cmdAddCRLF);
    QWidget::setTabOrder(cmdAddCRLF, txtSyllTime);
    QWidget::setTabOrder(txtSyllTime, slider);
    QWidget::setTabOrder(slider, waveform);
    QWidget::setTabOrder(waveform, cmdSnap);
    QWidget::setTabOrder(cmdSnap, cmdOK);
    QWidget::setTabOrder(cmdOK, cmdCancel);
    txtSyllText->setFocus(Qt::OtherFocusReason);
}

void SyllableDialog::wireEvents() {
    connect(txtSyllText, &QLineEdit::textChanged, this, &SyllableDialog::syllableTextChanged);
    connect(txtSyllTime, &QLineEdit::textChanged, this, &SyllableDialog::syllableTimeChanged);
    connect(slider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_sliderSetByCode) sliderMoved(value);
    });
    connect(cmdAddCRLF, &QPushButton::clicked, this, &SyllableDialog::addLineBreak);
    connect(cmdOK, &QPushButton::clicked, this, &SyllableDialog::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &SyllableDialog::reject);
    connect(waveform, &ui::WaveformView::timePicked, this, &SyllableDialog::timePicked);
    connect(cmdSnap, &QPushButton::clicked, this, &SyllableDialog::snapToOnset);
    connect(m_editor.m_analysis.get(), &SongAnalysis::stateChanged, this, &SyllableDialog::showSongSound);
    connect(m_editor.m_analysis.get(), &SongAnalysis::onsetsFound, this, &SyllableDialog::showOnsets);
    // A text box takes Space for its text before the shortcut sees it; the slider, the
    // waveform and the buttons leave it to the shortcut.
    m_playKey = new QShortcut(QKeySequence(Qt::Key_Space), this);
    connect(m_playKey, &QShortcut::activated, this, &SyllableDialog::playSyllable);
    // The same for S, which the text boxes type.
    m_snapKey = new QShortcut(QKeySequence(Qt::Key_S), this);
    connect(m_snapKey, &QShortcut::activated, this, &SyllableDialog::snapToOnset);
}

QString SyllableDialog::entryAt(int index) const {
    const QListWidget& list = *m_editor.lstSylls;
    if (index < 0 || index >= list.count()) return {};
    return list.item(index)->text();
}

void SyllableDialog::load() {
    currsyll = m_editor.selectedEntry();
    // The boxes' change handlers run as they are filled, so the readouts follow.
    const SplitEntry edited = splitEntry(entryAt(currsyll));
    txtSyllText->setText(edited.text);
    txtSyllTime->setText(edited.time);
    // The first and the last entry have no neighbour on one side: that side collects nothing.
    const SplitEntry before = splitEntry(entryAt(currsyll - 1));
    const SplitEntry after = splitEntry(entryAt(currsyll + 1));
    // Neighbours' times may be out of order or no number: a step the slider refuses, or
    // whose time is not a number, is skipped and the next runs on the slider as it was.
    m_beforeMs = wholeNumberOf(before.time);
    // No syllable after, or one not timed yet (0 or nothing): the song's end bounds the time.
    m_afterMs = timedMs(wholeNumberOrZero(after.time));
    m_sliderSetByCode = true;
    if (const std::optional<int> maximum = upperBoundMs()) setSliderMaximum(*slider, *maximum);
    if (const std::optional<int> minimum = wholeNumberOrZero(before.time)) setSliderMinimum(*slider, *minimum);
    if (const std::optional<int> value = wholeNumberOf(txtSyllTime->text())) setSliderValue(*slider, *value);
    m_sliderSetByCode = false;
    setFittingText(*lblSyllBefore, before.text);
    setFittingText(*lblSyllAfter, after.text);
    setFittingText(*lblTimeBefore, before.time + kMs);
    setFittingText(*lblTimeAfter, after.time + kMs);
    lblSyllPos->setText(txtSyllText->text());
    lblSyllTime->setText(txtSyllTime->text() + kMs);

    const std::optional<int> editedMs = wholeNumberOf(txtSyllTime->text());
    const SongStretch span = waveformSpan(m_beforeMs, editedMs, m_afterMs, SyllablePreview::kOpenEndSeconds);
    waveform->setSpan(span.fromSeconds, span.toSeconds);
    const auto seconds = [](std::optional<int> ms) { return ms ? std::optional<double>(*ms / 1000.0) : std::nullopt; };
    waveform->setNeighbours(seconds(m_beforeMs), seconds(m_afterMs));
    waveform->setEditedTime(seconds(editedMs));
    showSongSound();
}

std::optional<int> SyllableDialog::timedMs(std::optional<int> ms) { return ms && *ms > 0 ? ms : std::nullopt; }

std::optional<int> SyllableDialog::upperBoundMs() const {
    if (m_afterMs) return m_afterMs;
    const SongAnalysis& analysis = *m_editor.m_analysis;
    if (analysis.state() == SongAnalysis::State::Ready && analysis.audio())
        return static_cast<int>(std::floor(analysis.audio()->seconds() * 1000.0));
    // The song's length is not known yet: the edited time may not grow until it is.
    return wholeNumberOf(txtSyllTime->text());
}

void SyllableDialog::raiseUpperBound() {
    if (m_afterMs) return;
    const std::optional<int> maximum = upperBoundMs();
    if (!maximum || *maximum <= slider->maximum()) return;
    m_sliderSetByCode = true;
    setSliderMaximum(*slider, *maximum);
    m_sliderSetByCode = false;
}

void SyllableDialog::showOnsets() {
    const std::shared_ptr<const analysis::StartEvidence> onsets = m_editor.m_analysis->onsets();
    cmdSnap->setEnabled(onsets != nullptr);
    if (!onsets) {
        waveform->setOnsets(nullptr);
        return;
    }
    waveform->setOnsets(std::make_shared<const std::vector<double>>(analysis::likelyStarts(
        *onsets, waveform->spanStart(), waveform->spanEnd(), firstSoundOf(txtSyllText->text()))));
}

void SyllableDialog::snapToOnset() {
    const std::shared_ptr<const analysis::StartEvidence> onsets = m_editor.m_analysis->onsets();
    if (!onsets) return;
    const int editedMs = wholeNumberOf(txtSyllTime->text()).value_or(slider->value());
    // An untimed neighbour (0) bounds nothing.
    const auto bound = [](std::optional<int> ms) { return timedMs(ms) ? std::optional<double>(*ms) : std::nullopt; };
    const std::optional<double> snapped =
        snappedTimeMs(*onsets, editedMs, firstSoundOf(txtSyllText->text()), bound(m_beforeMs), bound(m_afterMs));
    if (!snapped) return;
    // The slider's change fills the time box, the labels and the waveform's line.
    slider->setValue(static_cast<int>(*snapped));
}

void SyllableDialog::showSongSound() {
    const SongAnalysis& analysis = *m_editor.m_analysis;
    // A song read only in part shows that part and says where it stops.
    waveform->setCaption(analysis.state() == SongAnalysis::State::Ready ? analysis.note() : QString());
    switch (analysis.state()) {
    case SongAnalysis::State::NoSong:
        waveform->setEnvelope(nullptr);
        waveform->setNotice(QStringLiteral("No waveform: the editor's file box names no audio file that exists."));
        break;
    case SongAnalysis::State::Reading:
        waveform->setEnvelope(nullptr);
        waveform->setNotice(QStringLiteral("Reading the song's sound…"));
        break;
    case SongAnalysis::State::Failed:
        waveform->setEnvelope(nullptr);
        waveform->setNotice(QStringLiteral("No waveform: %1.").arg(analysis.error()));
        break;
    case SongAnalysis::State::Ready:
        waveform->setNotice({});
        waveform->setEnvelope(analysis.envelope());
        break;
    }
    raiseUpperBound();  // the song's length is known once it is read
    showOnsets();       // a new song has none until they are found
}

void SyllableDialog::timePicked(double seconds) {
    // The slider holds the time between the neighbours, and its change fills the time box.
    slider->setValue(static_cast<int>(std::lround(seconds * 1000.0)));
}

void SyllableDialog::playSyllable() {
    // The timing pass keeps its song; without one the view says there is none.
    if (m_editor.passState() == PassState::Running) return;
    const QString song = m_editor.songPath();
    if (song.isEmpty()) return;
    const int editedMs = wholeNumberOf(txtSyllTime->text()).value_or(slider->value());
    const std::optional<double> afterMs = m_afterMs ? std::optional<double>(*m_afterMs) : std::nullopt;
    const SongStretch range = stretchToNext(editedMs, afterMs, SyllablePreview::kOpenEndSeconds);
    if (const media::Outcome played = m_editor.preview().play(song, range.fromSeconds, range.toSeconds); !played.ok()) {
        m_editor.messageBoxes().ask(this, messages::previewError(played.error));
    }
}

bool SyllableDialog::isPlaying() const { return m_editor.m_preview.running(); }

QString SyllableDialog::syllableText() const { return txtSyllText->text(); }

QString SyllableDialog::syllableTime() const { return txtSyllTime->text(); }

void SyllableDialog::syllableTextChanged(const QString& text) { lblSyllPos->setText(text); }

void SyllableDialog::syllableTimeChanged(const QString& text) {
    lblSyllTime->setText(text + kMs);
    const std::optional<int> value = wholeNumberOf(text);
    if (!value) return;
    waveform->setEditedTime(*value / 1000.0);
    m_sliderSetByCode = true;
    setSliderValue(*slider, *value);
    m_sliderSetByCode = false;
}

void SyllableDialog::sliderMoved(int value) {
    const QString number = QString::number(value);
    lblSyllTime->setText(number + kMs);
    txtSyllTime->setText(number);
}

void SyllableDialog::addLineBreak() { txtSyllText->setText(txtSyllText->text() + QStringLiteral("\r\n")); }

void SyllableDialog::ok() {
    if (currsyll < 0 || currsyll >= m_editor.lstSylls->count()) {
        // Opened on no entry: there is nothing to write back.
        reject();
        return;
    }
    const std::pair<QString, QString> boxes[] = {{QStringLiteral("The syllable"), syllableText()},
                                                 {QStringLiteral("The time"), syllableTime()}};
    for (const auto& [subject, typed] : boxes) {
        const lyrics::Result<std::string> bytes = ui::storedText(typed);
        if (!bytes) {
            const QString character = refusedCharacter(typed).value_or(QString::fromStdString(bytes.error()));
            m_editor.messageBoxes().ask(this, messages::characterRefused(subject, character));
            return;
        }
    }
    setEntry(*m_editor.lstSylls->item(currsyll), fullEntry(syllableText(), syllableTime()));
    m_editor.preview().stop();
    m_editor.overtake();
    m_editor.setEnabled(true);
    QDialog::accept();
}

void SyllableDialog::reject() {
    m_editor.preview().stop();
    m_editor.setEnabled(true);
    QDialog::reject();
}

}  // namespace syllabeat::editor
