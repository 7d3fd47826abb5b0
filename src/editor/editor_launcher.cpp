#include "editor_launcher.h"

#include "editor_state.h"
#include "editor_window.h"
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
    EditorWindow window(owner, playerFileText, player, runState(), ui::defaultMessageBoxes(), ui::defaultFileDialogs());
    window.exec();
}

}  // namespace syllabeat::editor
