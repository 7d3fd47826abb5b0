#pragma once
// The dialog behind "Shift times…" in the syllable list's menu: how many milliseconds
// (negative for earlier), and whether all syllables move or those from the selected one on.

#include <QDialog>

class QRadioButton;
class QSpinBox;

namespace syllabeat::editor {

class ShiftTimesDialog final : public QDialog {
    Q_OBJECT
public:
    // selectedEntry: the list's selected entry (0-based), -1 when none is selected; then only
    // "All syllables" can be chosen.
    ShiftTimesDialog(QWidget* parent, int selectedEntry);

    QSpinBox* milliseconds = nullptr;
    QRadioButton* allSyllables = nullptr;
    QRadioButton* fromSelected = nullptr;

    // The first slot the shift applies to: 1 for all syllables.
    int firstSlot() const;
    double deltaMs() const;

private:
    int m_selectedEntry;
};

}  // namespace syllabeat::editor
