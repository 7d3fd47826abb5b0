#include "duet_part_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "interchange/interchange.h"

namespace syllabeat::editor {

DuetPartDialog::DuetPartDialog(QWidget* parent, const QString& fileName, const std::vector<int>& parts)
    : QDialog(parent), m_parts(parts) {
    setObjectName(QStringLiteral("DuetPartDialog"));
    setWindowTitle(QStringLiteral("Import duet"));
    setAccessibleName(windowTitle());

    auto* question =
        new QLabel(fileName + QStringLiteral(" is a duet. Which singer's part do you want to import?"), this);
    question->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    for (const int part : parts) {
        // Access keys for the first nine parts, which is all a duet file can name.
        auto* button = new QRadioButton(QStringLiteral("Part &%1").arg(part), this);
        button->setObjectName(QStringLiteral("part%1").arg(part));
        partButtons.push_back(button);
        layout->addWidget(button);
    }
    allParts = new QRadioButton(QStringLiteral("&All parts, merged in time order"), this);
    allParts->setObjectName(QStringLiteral("allParts"));
    allParts->setToolTip(QStringLiteral("A line the singers sing alike is taken once."));
    layout->addWidget(allParts);
    (partButtons.empty() ? allParts : partButtons.front())->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int DuetPartDialog::chosenPart() const {
    for (std::size_t i = 0; i < partButtons.size(); ++i) {
        if (partButtons[i]->isChecked()) return m_parts[i];
    }
    return interchange::kAllParts;
}

}  // namespace syllabeat::editor
