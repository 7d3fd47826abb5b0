#pragma once
// Asked by an import of a karaoke MIDI whose text is not UTF-8: which code page it was
// written in (editor/midi_encoding.h lists them). The first line, read in the code page
// chosen, shows beside the choice, so the user sees which one reads right.

#include <QDialog>

#include <functional>
#include <string>

#include "interchange/interchange.h"
#include "interchange/song.h"

class QComboBox;
class QLabel;

namespace syllabeat::editor {

class EncodingDialog final : public QDialog {
    Q_OBJECT
public:
    // preview: the first line of the lyrics read in choice `index`, or why it cannot be read.
    EncodingDialog(QWidget* parent, const QString& fileName, std::function<QString(int index)> preview);

    QComboBox* cboEncoding = nullptr;
    QLabel* lblPreview = nullptr;

    // The index into midiEncodings() chosen.
    int chosenEncoding() const;

private:
    std::function<QString(int)> m_preview;
};

// For a karaoke MIDI read as 8-bit text (asksForEncoding): asks which encoding it is in and
// reads it again in the one chosen, into `read`. False when the user cancels.
bool askMidiEncoding(QWidget* parent, const std::string& path, const interchange::ImportOptions& options,
                     lyrics::Result<interchange::Song>& read);

}  // namespace syllabeat::editor
