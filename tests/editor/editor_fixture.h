#pragma once
// An editor window over a player window stand-in, with message boxes and file dialogs the
// test answers, and a folder of its own for lyrics and audio files.

#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>

#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "fake_media_player.h"
#include "scripted_dialogs.h"

namespace syllabeat::testing {

class EditorFixture {
public:
    EditorFixture();
    ~EditorFixture();

    // Opens a fresh editor window as the player's Edit/New would, with the player's file
    // box holding playerFileText; shown, not modal-blocking.
    editor::EditorWindow& open(const QString& playerFileText = {});
    editor::EditorWindow& window() { return *m_window; }
    void close();

    QString path(const QString& name) const { return m_dir.filePath(name); }
    void writeFile(const QString& name, const std::string& bytes) const;
    std::string readFile(const QString& name) const;

    // Entry texts of the list, in order.
    QStringList entries() const;
    // Slot s's text and time as the table holds them.
    std::string textOf(int slot) const;
    lyrics::SlotValue timeOf(int slot) const;

    FakeMediaPlayer player;
    // When set, windows opened from now on play through this one instead of `player`.
    media::MediaPlayer* windowPlayer = nullptr;
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    editor::EditorState state;

private:
    QTemporaryDir m_dir;
    QWidget m_owner;
    std::unique_ptr<editor::EditorWindow> m_window;
};

// A lyrics file's bytes: tag, header, then text and time field per record.
std::string lyricsBytes(const std::string& tag, const std::string& songname, const std::string& cyear,
                        const std::string& author, const std::string& writer,
                        const std::vector<std::pair<std::string, std::string>>& records);

}  // namespace syllabeat::testing
