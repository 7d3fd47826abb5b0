#pragma once
// Which audio file a full load hands to the media player component, from the name in the
// file box.

#include <QString>

namespace syllabeat::player {

struct AudioChoice {
    enum class Kind {
        FromTag,      // a lyrics file: the audio file its tag names
        AsNamed,      // an audio file of a type the player plays
        Unreadable,   // a lyrics file whose tag cannot be read: no audio file to set
        NotPlayable,  // neither: the full load ends without playing or reading
    };
    Kind kind = Kind::NotPlayable;
    QString audioFile;  // for FromTag and AsNamed
};

// True for a name whose last four characters in upper case are ".SBT".
bool isLyricsFileName(const QString& name);
// True for a name ending, in upper case, in .MP3, .WAV, .MID, .KAR (karaoke MIDI), .AIF, .WMA
// or .AU.
bool isPlayableAudioName(const QString& name);

// Reads the tag of a lyrics file (opened and closed again). The audio file built from the
// tag is matched to an existing file without regard to case.
AudioChoice chooseAudioFile(const QString& fileBoxText);

// Characters as the file box's rules count them (code points).
qsizetype nameLength(const QString& name);

}  // namespace syllabeat::player
