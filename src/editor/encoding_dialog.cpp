#include "encoding_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include "midi_encoding.h"
#include "ui/modal_return.h"

namespace syllabeat::editor {

EncodingDialog::EncodingDialog(QWidget* parent, const QString& fileName, std::function<QString(int)> preview)
    : QDialog(parent), m_preview(std::move(preview)) {
    setObjectName(QStringLiteral("EncodingDialog"));
    setWindowTitle(QStringLiteral("Import karaoke MIDI"));
    setAccessibleName(windowTitle());

    auto* question = new QLabel(fileName + QStringLiteral(" does not say how its lyrics are written. Choose the "
                                                          "&encoding that shows them right:"),
                                this);
    question->setWordWrap(true);
    cboEncoding = new QComboBox(this);
    cboEncoding->setObjectName(QStringLiteral("cboEncoding"));
    cboEncoding->setAccessibleName(QStringLiteral("Encoding of the lyrics"));
    for (const MidiEncoding& encoding : midiEncodings()) cboEncoding->addItem(QString::fromUtf8(encoding.label));
    question->setBuddy(cboEncoding);
    lblPreview = new QLabel(this);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    lblPreview->setAccessibleName(QStringLiteral("The first line in this encoding"));
    lblPreview->setTextFormat(Qt::PlainText);
    lblPreview->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(cboEncoding);
    layout->addWidget(lblPreview);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    const auto showPreview = [this](int index) { lblPreview->setText(m_preview(index)); };
    connect(cboEncoding, &QComboBox::currentIndexChanged, this, showPreview);
    showPreview(0);
    cboEncoding->setFocus();
}

int EncodingDialog::chosenEncoding() const { return cboEncoding->currentIndex(); }

bool askMidiEncoding(QWidget* parent, const std::string& path, const interchange::ImportOptions& options,
                     lyrics::Result<interchange::Song>& read) {
    EncodingDialog dialog(parent, QFileInfo(QString::fromStdString(path)).fileName(), [&](int index) {
        return QString::fromStdString(firstLine(index == 0 ? read : readInEncoding(path, options, index)));
    });
    if (ui::execModal(dialog) != QDialog::Accepted) return false;
    if (dialog.chosenEncoding() != 0) read = readInEncoding(path, options, dialog.chosenEncoding());
    return true;
}

}  // namespace syllabeat::editor
