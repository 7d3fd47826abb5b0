#pragma once
// What Save & Exit tells the user when the lyrics file was not written: one message, its
// headline saying what keeps the file from being saved, and behind it what was kept.

#include <QString>

#include <string>
#include <vector>

#include "lyrics/lyrics_file.h"

class QLineEdit;

namespace syllabeat::editor {

// A header box holding a character the code page cannot hold.
struct HeaderRefusal {
    QString subject;    // the box's text in a sentence: "The song's name"
    QString character;  // as refusedCharacter names it
};

// The box's text as the file stores it; a text the code page cannot hold adds a refusal to
// refused and gives "".
std::string convertHeaderBox(const QLineEdit& box, const QString& subject, std::vector<HeaderRefusal>& refused);

// The first refusal and what to do about it.
QString headerRefusalHeadline(const std::vector<HeaderRefusal>& refused);
// What is kept, then every refusal; one a line.
QString headerRefusalDetail(const std::vector<HeaderRefusal>& refused);

// Why the file was not written: the text the user knows for an empty file box, a folder or
// file we may not write (with the system's reason), else the failure that stopped the save.
QString writeFailureHeadline(const lyrics::WriteReport& report, const QString& fileBox);

// Why Save & Exit writes nothing for a file box that names no audio file of a type the editor
// offers (mayNameLyricsFile): the name it would have written, and what to do.
QString unofferedAudioHeadline(const QString& fileBox, const QString& lyricsFile);
// What is kept and the file that was not written; one a line.
QString unofferedAudioDetail(const QString& lyricsFile);

// What is kept, the file, the failure that stopped the save (naming the syllable when it is
// about one), and whether the file is unchanged or none was made; one a line.
QString writeFailureDetail(const lyrics::WriteReport& report, const lyrics::Sylls& table);

}  // namespace syllabeat::editor
