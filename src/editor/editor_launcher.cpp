#include "editor_launcher.h"

#include "editor_state.h"
#include "frm_create.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"

namespace syllabeat::editor {

namespace {

EditorState& runState() {
    // Made on the first opening and kept until the program ends: closing the editor must
    // not lose the table or the timing counters.
    static EditorState state;
    return state;
}

}  // namespace

void openEditor(QWidget* owner, const QString& playerFileText, media::MediaPlayer& player) {
    frmCreate window(owner, playerFileText, player, runState(), ui::defaultMessageBoxes(), ui::defaultFileDialogs());
    window.exec();
}

}  // namespace syllabeat::editor
