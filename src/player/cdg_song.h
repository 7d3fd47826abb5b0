#pragma once
// Which MP3+CDG song a name in the file box opens: a .cdg with its audio of the same name
// beside it, an audio file with a .cdg beside it and no lyrics file (a lyrics file beside
// wins), or a zip holding one such pair, unpacked into a private temporary folder that goes
// when the song is closed. Nothing is ever written beside the song.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

namespace syllabeat::player {

class UnpackedZip;

struct CdgSong {
    enum class Kind {
        NotCdg,   // no graphics song: the lyrics file's load goes on (note may still say something)
        Pair,     // play audioFile with the pictures of graphicsFile
        Refused,  // the name is a graphics song that cannot be opened: message says why
    };
    Kind kind = Kind::NotCdg;
    QString graphicsFile;
    QString audioFile;
    QString title;                          // the song's name, from its file name
    QString note;                           // which file was taken when several could have been
    QString message;                        // for Refused
    std::shared_ptr<UnpackedZip> unpacked;  // a zip's pair lives here while the song is open
    // For a zip: which one, as it was when unpacked, so that the same zip is not unpacked again.
    QString zipFile;
    QDateTime zipModified;
    qint64 zipSize = -1;

    // The error sentence when a zip's audio could not be unpacked, once it is done; empty for
    // a song not in a zip.
    QString waitForAudio() const;
};

// The graphics and audio pairs among file names (in one folder or one zip): a .cdg and audio
// files with the same name but for the type, letters compared without regard to case; the
// audio types in the order they are taken (MP3 first).
struct CdgPair {
    QString graphics;
    QStringList audio;  // at least one, the one taken first
};
std::vector<CdgPair> findCdgPairs(const QStringList& names);

// `held` is the song open now: the same zip, unchanged and its pair still unpacked, is taken
// from its folder again rather than unpacked a second time (typing its name loads the title,
// Play loads it again).
CdgSong chooseCdgSong(const QString& fileBoxText, const CdgSong& held = {});

}  // namespace syllabeat::player
