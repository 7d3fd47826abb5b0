#pragma once
// Every message box the editor and its edit dialog show, with its title, icon and buttons.

#include <QString>

#include "ui/message_boxes.h"

namespace syllabeat::editor::messages {

ui::MessageRequest noSyllableSelected();
ui::MessageRequest confirmDelete();
ui::MessageRequest confirmClearAll();
ui::MessageRequest unsupportedFileType();
ui::MessageRequest nothingToEdit();
// detail: which steps of the save failed and why.
ui::MessageRequest savingError(const QString& detail);
ui::MessageRequest startConfirmation();
// detail: the audio engine's own words, when it gave any.
ui::MessageRequest startError(const QString& detail = {});
ui::MessageRequest endOfSyllables();

// A syllable the table cannot take: a character outside the lyrics files' code page.
ui::MessageRequest characterRefused(const QString& reason);
// A syllable beyond the last slot of the table.
ui::MessageRequest tableFull(int capacity);

}  // namespace syllabeat::editor::messages
