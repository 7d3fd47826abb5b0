#pragma once
// Asked by Import lyrics… when the file is a duet: which singer's part to bring into the list,
// or every part merged in time order.

#include <QDialog>

#include <vector>

class QRadioButton;

namespace syllabeat::editor {

class DuetPartDialog final : public QDialog {
    Q_OBJECT
public:
    // parts: the duet's part numbers as its file has them (1, 2...); the first is chosen.
    DuetPartDialog(QWidget* parent, const QString& fileName, const std::vector<int>& parts);

    // One button per part, in the order given, then allParts.
    std::vector<QRadioButton*> partButtons;
    QRadioButton* allParts = nullptr;

    // The part chosen, or interchange::kAllParts.
    int chosenPart() const;

private:
    std::vector<int> m_parts;
};

}  // namespace syllabeat::editor
