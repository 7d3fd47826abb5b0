#pragma once
// The audio files Browse offers the editor: the dialog's filter and the check of the name it
// returns, both from one list, so that what the dialog offers is what the editor accepts.

#include <QString>

namespace syllabeat::editor {

// "All supported audio" first, then one choice per kind of file, in the dialog's "|" form.
QString audioFilter();

// True for a name whose extension, in any letter case, is one the filter offers.
bool isOfferedAudioName(const QString& name);

// The offered extensions in a sentence: "MP3, WMA, WAV, MID, KAR, AIF or AU".
QString offeredExtensionsText();

// Whether Save & Exit may write the lyrics file the file box's name gives (the name less its
// last three characters, then "sbt"): beside an audio file of a type the filter offers, over
// the lyrics file the box names itself (NAME.sbt), or, as the independent file, beside any
// file whose name ends in a dot and three characters. Any other name would give a mangled
// name ("My Song" gives "My Ssbt").
bool mayNameLyricsFile(const QString& fileBoxText, bool independent);

// The folder of the file the box names, when that folder exists; "" otherwise.
QString existingFolderOf(const QString& fileBoxText);

}  // namespace syllabeat::editor
