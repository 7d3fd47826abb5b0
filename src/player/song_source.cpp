#include "song_source.h"

#include <QDir>
#include <QFileInfo>
#include <array>

#include "audio_choice.h"
#include "interchange/format.h"
#include "interchange/interchange.h"
#include "lyrics/file_names.h"

namespace syllabeat::player {

namespace {

// The audio types a song's audio is looked for in, in the order they are taken.
const std::array<QLatin1String, 6> kAudioTypes{QLatin1String("mp3"), QLatin1String("wav"), QLatin1String("wma"),
                                               QLatin1String("aif"), QLatin1String("au"),  QLatin1String("mid")};
// The files that hold an audio file's words, in the order they are taken: the program's own
// lyrics file is timed to the syllable, the graphics were made for the song, then the others
// by how finely they are timed.
const std::array<QLatin1String, 6> kLyricsTypes{QLatin1String("sbt"), QLatin1String("cdg"), QLatin1String("kar"),
                                                QLatin1String("txt"), QLatin1String("lrc"), QLatin1String("json")};

QString suffixOf(const QString& name) { return QFileInfo(name).suffix().toLower(); }

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

// The name without its type, in the folder it is in.
QString stemOf(const QString& name) {
    const QString suffix = QFileInfo(name).suffix();
    return suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
}

// The existing file of this name, without regard to case; "" when there is none.
QString existingFile(const QString& path) {
    const QString found = QString::fromStdString(lyrics::resolveExistingName(path.toStdString()));
    return QFileInfo(found).isFile() ? found : QString();
}

QString typeList() {
    QStringList others;
    for (std::size_t k = 1; k < kAudioTypes.size(); ++k) others << QLatin1Char('.') + kAudioTypes[k];
    return others.join(QStringLiteral(", "));
}

// The audio file of the same name in any type the player plays.
QString sameNameAudio(const QString& lyricsFile) {
    for (const QLatin1String& type : kAudioTypes) {
        const QString found = existingFile(stemOf(lyricsFile) + QLatin1Char('.') + type);
        if (!found.isEmpty()) return found;
    }
    return {};
}

bool isMidiName(const QString& name) {
    const QString suffix = suffixOf(name);
    return suffix == QLatin1String("kar") || suffix == QLatin1String("mid") || suffix == QLatin1String("midi");
}

// The song's audio: a MIDI file is its own, else the file the format names, else the audio
// file of the same name. Without one, message says what was looked for.
void findAudio(SongSource& source) {
    if (isMidiName(source.lyricsFile)) {
        source.audioFile = source.lyricsFile;
        return;
    }
    QString named = QString::fromStdString(source.song.audio);
    // UltraStar's reference comes back from the reader relative to the file's folder already.
    if (!named.isEmpty() && QFileInfo(named).isRelative() && suffixOf(source.lyricsFile) == QLatin1String("json"))
        named = QFileInfo(source.lyricsFile).dir().filePath(named);
    if (!named.isEmpty()) source.audioFile = existingFile(named);
    if (source.audioFile.isEmpty()) source.audioFile = sameNameAudio(source.lyricsFile);
    if (!source.audioFile.isEmpty()) return;
    const QString sameName = fileNameOf(stemOf(source.lyricsFile)) + QStringLiteral(".mp3");
    if (named.isEmpty())
        source.message = QStringLiteral(
                             "No audio file was found for %1: the player looked for %2 (or %3) beside it. "
                             "The lyrics are shown but nothing plays; put the song's audio there under "
                             "that name.")
                             .arg(fileNameOf(source.lyricsFile), sameName, typeList());
    else
        source.message = QStringLiteral(
                             "No audio file was found for %1: the player looked for %2, which it names, "
                             "and for %3 (or %4) beside it. The lyrics are shown but nothing plays; put "
                             "the song's audio there under one of those names.")
                             .arg(fileNameOf(source.lyricsFile), named, sameName, typeList());
}

// An UltraStar song's instrumental plays in the audio file's place when it is found; with
// its vocals found too, they are the guide the player can switch to. A song that names only
// its vocals, found, plays them when it has no other audio.
void findGuide(SongSource& source) {
    const QString vocalsNamed = QString::fromStdString(source.song.vocals);
    const QString instrumentalNamed = QString::fromStdString(source.song.instrumental);
    if (vocalsNamed.isEmpty() && instrumentalNamed.isEmpty()) return;
    const QString vocals = vocalsNamed.isEmpty() ? QString() : existingFile(vocalsNamed);
    const QString instrumental = instrumentalNamed.isEmpty() ? QString() : existingFile(instrumentalNamed);
    if (!instrumental.isEmpty())
        source.audioFile = instrumental;
    else if (source.audioFile.isEmpty())
        source.audioFile = vocals;
    if (!source.audioFile.isEmpty()) source.message.clear();
    if (!vocals.isEmpty() && !instrumental.isEmpty()) {
        source.guideFile = vocals;
        return;
    }
    const QString song = fileNameOf(source.lyricsFile);
    const QString vocalsName = fileNameOf(vocalsNamed);
    const QString instrumentalName = fileNameOf(instrumentalNamed);
    if (instrumentalNamed.isEmpty())
        source.guideMissing =
            QStringLiteral("%1 names no #INSTRUMENTAL audio, so there is nothing to switch from to its vocals.")
                .arg(song);
    else if (vocalsNamed.isEmpty())
        source.guideMissing =
            QStringLiteral("%1 names no #VOCALS audio, so the instrumental plays without a vocal guide.").arg(song);
    else if (vocals.isEmpty() && instrumental.isEmpty())
        source.guideMissing =
            QStringLiteral(
                "Neither the instrumental %1 nor the vocal guide %2 that %3 names was found; put them "
                "beside it under those names.")
                .arg(instrumentalName, vocalsName, song);
    else if (vocals.isEmpty())
        source.guideMissing = QStringLiteral(
                                  "The vocal guide %1 that %2 names was not found, so the instrumental plays "
                                  "alone; put it beside the song under that name.")
                                  .arg(vocalsName, song);
    else
        source.guideMissing = QStringLiteral(
                                  "The instrumental %1 that %2 names was not found, so %3 plays, with no vocal "
                                  "guide to switch to; put it beside the song under that name.")
                                  .arg(instrumentalName, song, fileNameOf(source.audioFile));
}

SongSource refused(QString message) {
    SongSource source;
    source.kind = SongSource::Kind::Refused;
    source.message = std::move(message);
    return source;
}

// Every part of a duet, merged in time order: the player shows the whole song.
lyrics::Result<interchange::Song> readSong(const QString& path) {
    return interchange::importFile(path.toStdString(), interchange::Format::Unknown,
                                   interchange::ImportOptions{interchange::kAllParts});
}

SongSource imported(const QString& path, interchange::Song song) {
    SongSource source;
    source.kind = SongSource::Kind::Imported;
    source.lyricsFile = path;
    source.song = std::move(song);
    return source;
}

QString unreadable(const QString& path, const std::string& why) {
    return QStringLiteral("%1 could not be read: %2 Nothing was played; choose another file.")
        .arg(fileNameOf(path), QString::fromStdString(why));
}

SongSource fromLyrics(const QString& path) {
    lyrics::Result<interchange::Song> song = readSong(path);
    if (!song.ok()) return refused(unreadable(path, song.error()));
    if (song->syllables.empty())
        return refused(
            QStringLiteral("%1 holds no lyrics. Nothing was played; choose another file.").arg(fileNameOf(path)));
    SongSource source = imported(existingFile(path), std::move(song).value());
    findAudio(source);
    findGuide(source);
    return source;
}

// An audio file given alone: the first file beside it that holds its words.
SongSource fromAudio(const QString& audioFile) {
    QStringList beside = lyricsBeside(audioFile);
    const QStringList others = beside;
    // A MIDI file may hold its own words: after the lyrics file, before anything beside it.
    if (isMidiName(audioFile)) beside.insert(suffixOf(beside.value(0)) == QLatin1String("sbt") ? 1 : 0, audioFile);
    std::optional<SongSource> failed;
    for (const QString& file : beside) {
        const QString suffix = suffixOf(file);
        SongSource source;
        if (suffix == QLatin1String("sbt")) {
            source.kind = SongSource::Kind::LyricsFile;
        } else if (suffix == QLatin1String("cdg")) {
            source.kind = SongSource::Kind::Graphics;
        } else {
            lyrics::Result<interchange::Song> song = readSong(file);
            if (!song.ok() || song->syllables.empty()) {
                // Most MIDI files hold no words and a .txt is often no UltraStar song: those are
                // passed over; a file that exists only for its words and cannot be read is said.
                const bool counts =
                    suffix == QLatin1String("kar") || suffix == QLatin1String("lrc") || suffix == QLatin1String("json");
                if (counts && !song.ok() && !failed)
                    failed = refused(file == audioFile ? unreadable(file, song.error())
                                                       : QStringLiteral("%1 has %2 beside it, which could not be "
                                                                        "read: %3 Nothing was played; mend that "
                                                                        "file or remove it.")
                                                             .arg(fileNameOf(audioFile), fileNameOf(file),
                                                                  QString::fromStdString(song.error())));
                continue;
            }
            source = imported(file, std::move(song).value());
            source.audioFile = audioFile;  // the file the user chose
        }
        source.lyricsFile = file;
        source.note = besideNote(audioFile, others, file);
        return source;
    }
    if (failed) return *failed;
    return {};
}

}  // namespace

bool isImportedLyricsName(const QString& name) {
    const QString suffix = suffixOf(name);
    return isMidiName(name) || suffix == QLatin1String("lrc") || suffix == QLatin1String("txt") ||
           suffix == QLatin1String("json");
}

QStringList lyricsBeside(const QString& audioFile) {
    QStringList found;
    for (const QLatin1String& type : kLyricsTypes) {
        const QString file = existingFile(stemOf(audioFile) + QLatin1Char('.') + type);
        if (!file.isEmpty() && fileNameOf(file).compare(fileNameOf(audioFile), Qt::CaseInsensitive) != 0) found << file;
    }
    return found;
}

QString besideNote(const QString& audioFile, const QStringList& beside, const QString& taken) {
    if (beside.size() < 2) return {};
    QStringList names;
    for (const QString& file : beside) names << fileNameOf(file);
    const QString listed =
        names.size() == 2
            ? QStringLiteral("both %1 and %2").arg(names[0], names[1])
            : QStringLiteral("%1 and %2").arg(names.mid(0, names.size() - 1).join(QStringLiteral(", ")), names.back());
    const QString shown = suffixOf(taken) == QLatin1String("sbt")
                              ? QStringLiteral("the lyrics file ") + fileNameOf(taken)
                              : fileNameOf(taken);
    return QStringLiteral("%1 has %2 beside it; the player shows %3.").arg(fileNameOf(audioFile), listed, shown);
}

SongSource chooseSongSource(const QString& fileBoxText) {
    const QString suffix = suffixOf(fileBoxText);
    if (suffix == QLatin1String("cdg") || suffix == QLatin1String("zip")) {
        SongSource graphics;
        graphics.kind = SongSource::Kind::Graphics;
        return graphics;
    }
    if (suffix == QLatin1String("sbt")) return {};
    if (isMidiName(fileBoxText) || isPlayableAudioName(fileBoxText)) {
        if (existingFile(fileBoxText).isEmpty()) return {};
        return fromAudio(existingFile(fileBoxText));
    }
    // A name that is no file goes the lyrics file's way, which says "File not found!".
    if (isImportedLyricsName(fileBoxText) && !existingFile(fileBoxText).isEmpty()) return fromLyrics(fileBoxText);
    return {};
}

}  // namespace syllabeat::player
