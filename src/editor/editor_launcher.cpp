#include "editor_launcher.h"

#include "editor_state.h"
#include "editor_window.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"
#include "ui/modal_return.h"

namespace syllabeat::editor {

namespace {

EditorState& runState() {
    // Made on the first opening and kept until the program ends: closing the editor must
    // not lose the table or the timing counters.
    static EditorState state;
    return state;
}

}  // namespace

bool openEditor(QWidget* owner, const QString& playerFileText, media::MediaPlayer& player, const QString& importFile) {
    return openEditor(owner, playerFileText, player, ui::defaultMessageBoxes(), ui::defaultFileDialogs(), importFile);
}

bool openEditor(QWidget* owner, const QString& playerFileText, media::MediaPlayer& player, ui::MessageBoxes& boxes,
                ui::FileDialogs& dialogs, const QString& importFile) {
    EditorWindow window(owner, playerFileText, player, runState(), boxes, dialogs, importFile);
    // Only Save & Exit accepts, and only once the file is written.
    return ui::execModal(window) == QDialog::Accepted;
}

}  // namespace syllabeat::editor
