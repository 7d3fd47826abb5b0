#pragma once
// The audio files Browse offers the editor: the dialog's filter and the check of the name it
// returns, both from one list, so that what the dialog offers is what the editor accepts.

#include <QString>

namespace syllabeat::editor {

// "All supported audio" first, then one choice per kind of file, in the dialog's "|" form.
QString audioFilter();

// True for a name whose extension, in any letter case, is one the filter offers.
bool isOfferedAudioName(const QString& name);

// The folder of the file the box names, when that folder exists; "" otherwise.
QString existingFolderOf(const QString& fileBoxText);

}  // namespace syllabeat::editor
