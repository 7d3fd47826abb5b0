#pragma once
// The player's way into the editor; it needs no other editor header.

#include <QString>

class QWidget;

namespace syllabeat::media {
class MediaPlayer;
}
namespace syllabeat::ui {
class FileDialogs;
class MessageBoxes;
}  // namespace syllabeat::ui

namespace syllabeat::editor {

// Shows EditorWindow modal over owner with the editor state that lives for the whole run
// (Sylls, SylPos, songpos), and returns when it closes: true when Save & Exit wrote the
// lyrics file. importFile: a song of another tool that the list starts with (none when empty).
bool openEditor(QWidget* owner, const QString& playerFileText, media::MediaPlayer& player,
                const QString& importFile = QString());
// The same, asking and choosing files through these.
bool openEditor(QWidget* owner, const QString& playerFileText, media::MediaPlayer& player, ui::MessageBoxes& boxes,
                ui::FileDialogs& dialogs, const QString& importFile = QString());

}  // namespace syllabeat::editor
