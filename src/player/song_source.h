#pragma once
// What a name in the file box opens as a song: the program's own lyrics file, an MP3+CDG
// song, or the lyrics of another karaoke tool (LRC, UltraStar, karaoke MIDI, the lyrics
// tool's JSON) read through the interchange library, with the audio file that goes with
// them. Nothing is written: a song of another tool is only read.

#include <QString>
#include <QStringList>

#include "interchange/song.h"

namespace syllabeat::player {

// .lrc, .txt, .kar, .mid, .midi and .json, without regard to case.
bool isImportedLyricsName(const QString& name);

// The files of the same name beside an audio file (letters compared without regard to case)
// that hold its words, in the order the player takes them: .sbt, .cdg, .kar, .txt, .lrc,
// .json.
QStringList lyricsBeside(const QString& audioFile);

// Says which of several files beside the audio file the player shows ("" for one or none).
QString besideNote(const QString& audioFile, const QStringList& beside, const QString& taken);

struct SongSource {
    enum class Kind {
        LyricsFile,  // the lyrics file the name leads to, read by the lyrics reader
        Graphics,    // an MP3+CDG song (cdg_song.h)
        Imported,    // song, read from lyricsFile; audioFile empty when none was found
        Refused,     // the lyrics file cannot be read: message says why
    };
    Kind kind = Kind::LyricsFile;
    QString lyricsFile;      // the file the words come from
    QString audioFile;       // for Imported: the audio file found, empty when none was
    interchange::Song song;  // for Imported: every part of a duet, merged in time order
    QString note;            // which file was taken when several were beside the audio file
    QString message;         // Refused: why; Imported without audio: which file was looked for
    // For Imported: an UltraStar song's #VOCALS when it and its #INSTRUMENTAL (then the
    // audioFile) were both found, which the player can switch to in place.
    QString guideFile;
    // For Imported: a song that names either of them without a guide to switch to says why,
    // naming the file that is missing.
    QString guideMissing;
};

// What the vocal guide's control says of a song without a guide that names none.
inline const QString kNoVocalGuide = QStringLiteral(
    "This song has no vocal guide: only an UltraStar song that names both #VOCALS and #INSTRUMENTAL "
    "audio has one.");

SongSource chooseSongSource(const QString& fileBoxText);

}  // namespace syllabeat::player
