#include "shift_times_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace syllabeat::editor {

namespace {
// An hour either way is more than any song needs.
constexpr int kLargestShiftMs = 3'600'000;
}  // namespace

ShiftTimesDialog::ShiftTimesDialog(QWidget* parent, int selectedEntry)
    : QDialog(parent), m_selectedEntry(selectedEntry) {
    setObjectName(QStringLiteral("ShiftTimesDialog"));
    setWindowTitle(QStringLiteral("Shift times"));
    setAccessibleName(windowTitle());

    milliseconds = new QSpinBox(this);
    milliseconds->setObjectName(QStringLiteral("milliseconds"));
    milliseconds->setRange(-kLargestShiftMs, kLargestShiftMs);
    milliseconds->setSuffix(QStringLiteral(" ms"));
    milliseconds->setSingleStep(10);
    milliseconds->setAccessibleName(QStringLiteral("Milliseconds to shift by"));
    milliseconds->setToolTip(QStringLiteral("Negative numbers move the times earlier."));
    auto* amountLabel = new QLabel(QStringLiteral("&Move the times by:"), this);
    amountLabel->setBuddy(milliseconds);

    allSyllables = new QRadioButton(QStringLiteral("&All syllables"), this);
    allSyllables->setObjectName(QStringLiteral("allSyllables"));
    fromSelected = new QRadioButton(QStringLiteral("&From the selected syllable on"), this);
    fromSelected->setObjectName(QStringLiteral("fromSelected"));
    fromSelected->setEnabled(selectedEntry >= 0);
    allSyllables->setChecked(true);

    auto* note = new QLabel(
        QStringLiteral("No time moves before the syllable before the ones shifted; untimed syllables stay untimed."),
        this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(amountLabel, milliseconds);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(allSyllables);
    layout->addWidget(fromSelected);
    layout->addWidget(note);
    layout->addWidget(buttons);
    milliseconds->setFocus(Qt::OtherFocusReason);
    milliseconds->selectAll();
}

int ShiftTimesDialog::firstSlot() const {
    return fromSelected->isChecked() && m_selectedEntry >= 0 ? m_selectedEntry + 1 : 1;
}

double ShiftTimesDialog::deltaMs() const { return milliseconds->value(); }

}  // namespace syllabeat::editor
