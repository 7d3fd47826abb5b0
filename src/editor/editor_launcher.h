#pragma once
// The player's way into the editor; it needs no other editor header.

#include <QString>

class QWidget;

namespace syllabeat::media {
class MediaPlayer;
}

namespace syllabeat::editor {

// Shows EditorWindow modal over owner with the editor state that lives for the whole run
// (Sylls, SylPos, songpos), and returns when it closes.
void openEditor(QWidget* owner, const QString& playerFileText, media::MediaPlayer& player);

}  // namespace syllabeat::editor
