#pragma once
// Every message box the editor and its edit dialog show, with its title, icon and buttons.

#include <QString>

#include "ui/message_boxes.h"

namespace syllabeat::editor::messages {

ui::MessageRequest noSyllableSelected();
// Ctrl+Enter with no entry selected to time from.
ui::MessageRequest noSyllableToTimeFrom();
ui::MessageRequest confirmDelete();
ui::MessageRequest confirmClearAll();
ui::MessageRequest unsupportedFileType();
ui::MessageRequest nothingToEdit();
// headline: what keeps the file from being saved; detail: what was kept and the steps that
// failed.
ui::MessageRequest savingError(const QString& headline, const QString& detail);
// The headline for a save without an audio file named.
QString fillAllFields();
// Its extra button, "Calibrate taps…", measures the user's lag before the pass.
ui::MessageRequest startConfirmation();
// detail: the audio engine's own words, when it gave any.
ui::MessageRequest startError(const QString& detail = {});
ui::MessageRequest endOfSyllables();
// Ctrl+Space could not play the song; detail: the audio engine's own words.
ui::MessageRequest previewError(const QString& detail);
// Save & Exit over a lyrics file that is not what the editor read: fileName was rewritten since
// (changed), or lies where the editor read none (not changed). Yes overwrites it, No keeps it.
ui::MessageRequest lyricsFileChangedOnDisk(const QString& fileName, const QString& path, bool changed);
// START with text still in the syllable box: Yes adds it first, No starts without it.
ui::MessageRequest addSyllableBeforeStart(const QString& text);
// Closing the window without saving what was changed since the load.
ui::MessageRequest discardChanges();

// A text the table cannot take: subject ("The syllable") holds character, which lies
// outside the lyrics files' code page (as refusedCharacter names it).
ui::MessageRequest characterRefused(const QString& subject, const QString& character);
// A syllable beyond the last slot of the table.
ui::MessageRequest tableFull(int capacity);

}  // namespace syllabeat::editor::messages
