/*
 * Asks for a singer's name and a key for one song, and keeps the answers in its widgets. The
 * constructor builds the form and ties the OK button to the library's check of the name. singer()
 * and key() read the widgets at the moment of the call, so they reflect later edits too, and
 * setKey() can preset the key.
 */
#include "add_to_queue_dialog.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "library/queue.h"
#include "library/singer_name.h"

namespace syllabeat::night {

AddToQueueDialog::AddToQueueDialog(const QString& songTitle, const QStringList& singers, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dlgAddToQueue"));
    setWindowTitle(QStringLiteral("Add to queue"));
    setAccessibleName(QStringLiteral("Add to queue"));

    auto* song = new QLabel(songTitle, this);
    song->setObjectName(QStringLiteral("lblQueuedSong"));
    song->setAccessibleName(QStringLiteral("Song: ") + songTitle);

    txtSinger = new QLineEdit(this);
    txtSinger->setObjectName(QStringLiteral("txtSinger"));
    txtSinger->setAccessibleName(QStringLiteral("Singer's name"));
    // Typing stops at this length; library::singerName still decides whether the name will do.
    txtSinger->setMaxLength(static_cast<int>(library::kMaxSingerName));
    // Owned by the line edit and destroyed with it. Case is ignored, so typing "an" can be
    // completed from "Anna".
    auto* completer = new QCompleter(singers, txtSinger);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    // Completed in the box itself: Enter takes the name shown and answers OK at once.
    completer->setCompletionMode(QCompleter::InlineCompletion);
    txtSinger->setCompleter(completer);

    spnKey = new QSpinBox(this);
    spnKey->setObjectName(QStringLiteral("spnKey"));
    spnKey->setAccessibleName(QStringLiteral("Key"));
    // The range comes before any value: a spin box starts out with 0 to 99 and would turn a
    // negative key into 0.
    spnKey->setRange(library::kMinKey, library::kMaxKey);
    spnKey->setValue(0);
    spnKey->setToolTip(QStringLiteral("Semitones up or down for this singer; 0 is the song's own key."));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Song:"), song);
    form->addRow(QStringLiteral("Singer's &name:"), txtSinger);
    form->addRow(QStringLiteral("&Key:"), spnKey);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK waits for a name.
    const auto followName = [this] {
        // Checks the same trimmed text that singer() returns, so OK is enabled exactly when that
        // name passes.
        buttons->button(QDialogButtonBox::Ok)->setEnabled(library::singerName(singer().toStdString()).ok());
    };
    connect(txtSinger, &QLineEdit::textChanged, this, followName);
    // An empty box sends no textChanged when the dialog opens, so the first state is set by hand.
    followName();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    txtSinger->setFocus(Qt::OtherFocusReason);
}

QString AddToQueueDialog::singer() const { return txtSinger->text().trimmed(); }

int AddToQueueDialog::key() const { return spnKey->value(); }

// The spin box pulls a key outside kMinKey to kMaxKey to the nearer end.
void AddToQueueDialog::setKey(int key) { spnKey->setValue(key); }

}  // namespace syllabeat::night
