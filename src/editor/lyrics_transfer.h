#pragma once
// Import lyrics… and Export lyrics… of the editor's list menu without the window: the
// formats the dialogs offer, reading and writing the files through the interchange library,
// and what the window tells the user. The window asks and fills itself.

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include "interchange/format.h"
#include "interchange/interchange.h"
#include "interchange/song.h"
#include "save_report.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"

namespace syllabeat::editor {

struct TransferFormat {
    interchange::Format format;
    const char* description;
    const char* patterns;  // "*.EXT" each, separated by ";"; the first names the extension written
};

// What the interchange library reads, one choice each, in the open dialog's order.
const std::vector<TransferFormat>& importFormats();
// "All lyrics files" first, then importFormats(), in the dialog's "|" form.
QString importFilter();

// What the interchange library writes as text, in the save dialog's order. The lyrics file
// itself is not among them: Save & Exit writes it.
const std::vector<TransferFormat>& exportFormats();
QString exportFilter();

// The preset name for each export format: the audio file's name with that format's
// extension, beside it. With no file named, the song name (or "lyrics") in no folder.
QStringList exportFileNames(const QString& fileBox, const QString& songName);

// The format of the save dialog's answer: its filter, else the name's extension.
interchange::Format exportFormatOf(const ui::SaveFileChoice& choice);

// The file read through the interchange library; a name that says no format is refused.
// A duet gives the part the options name (its first, with a warning, when they name none).
lyrics::Result<interchange::Song> readLyricsToImport(const QString& path,
                                                     const interchange::ImportOptions& options = {});

// The song written as format to path, in one step: a refusal or a failed write leaves no
// file, and an existing one as it was. Nothing on success, else the message to show.
std::optional<ui::MessageRequest> exportLyricsTo(const interchange::Song& song, interchange::Format format,
                                                 const QString& path);

// The messages of the import.
ui::MessageRequest importUnreadable(const QString& path, const std::string& why);
ui::MessageRequest importHoldsNothing(const QString& path);
// Asked before the list's syllables are replaced; the import's warnings go into its detail.
ui::MessageRequest replaceQuestion(const QString& path, int syllablesNow, const interchange::Song& song);
// After an import into an empty list that mended or left out parts of the file.
ui::MessageRequest importedWithWarnings(const QString& path, const interchange::Song& song);

// A header box the code page cannot hold keeps the song from being exported, as it keeps it
// from being saved.
ui::MessageRequest exportHeaderRefused(const std::vector<HeaderRefusal>& refused);

}  // namespace syllabeat::editor
