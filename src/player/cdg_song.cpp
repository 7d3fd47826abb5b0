#include "cdg_song.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>

#include "media/zip_song.h"
#include "unpacked_zip.h"

namespace syllabeat::player {

namespace {

// The audio types the player plays, in the order a song's audio is taken.
const std::array<QLatin1String, 6> kAudioTypes{QLatin1String("mp3"), QLatin1String("wav"), QLatin1String("wma"),
                                               QLatin1String("aif"), QLatin1String("au"),  QLatin1String("mid")};

int audioRank(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    const auto found = std::find(kAudioTypes.begin(), kAudioTypes.end(), suffix);
    return found == kAudioTypes.end() ? -1 : int(found - kAudioTypes.begin());
}

bool hasSuffix(const QString& name, const char* suffix) {
    return QFileInfo(name).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

// The name without its type, in the folder it is in.
QString stemOf(const QString& name) {
    const QFileInfo info(name);
    const QString dir = name.contains(QLatin1Char('/')) ? name.left(name.lastIndexOf(QLatin1Char('/')) + 1) : QString();
    return dir + info.completeBaseName();
}

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

QStringList fileNames(const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths) names << fileNameOf(path);
    return names;
}

// Says which audio file was taken when the graphics have several beside them.
QString audioNote(const CdgPair& pair) {
    if (pair.audio.size() < 2) return {};
    return QStringLiteral("%1 has %2 beside it; the player plays %3.")
        .arg(fileNameOf(pair.graphics), fileNames(pair.audio).join(QStringLiteral(", ")),
             fileNameOf(pair.audio.front()));
}

QStringList namesBeside(const QString& path) {
    const QFileInfo info(path);
    QStringList names;
    for (const QString& name : info.dir().entryList(QDir::Files | QDir::Hidden)) names << info.dir().filePath(name);
    return names;
}

// The pair a file beside others belongs to, if any.
std::optional<CdgPair> pairOf(const QString& path) {
    const QString stem = stemOf(path).toCaseFolded();
    for (const CdgPair& pair : findCdgPairs(namesBeside(path)))
        if (stemOf(pair.graphics).toCaseFolded() == stem) return pair;
    return std::nullopt;
}

CdgSong refused(QString message) {
    CdgSong song;
    song.kind = CdgSong::Kind::Refused;
    song.message = std::move(message);
    return song;
}

CdgSong pairSong(const CdgPair& pair, QString title) {
    CdgSong song;
    song.kind = CdgSong::Kind::Pair;
    song.graphicsFile = pair.graphics;
    song.audioFile = pair.audio.front();
    song.title = std::move(title);
    song.note = audioNote(pair);
    return song;
}

CdgSong fromGraphics(const QString& path) {
    if (!QFileInfo(path).isFile()) return refused(QStringLiteral("%1 was not found.").arg(path));
    if (const std::optional<CdgPair> pair = pairOf(path)) {
        CdgPair taken = *pair;
        taken.graphics = path;  // the file the user named, whatever the letter case of others
        return pairSong(taken, QFileInfo(path).completeBaseName());
    }
    return refused(QStringLiteral("%1 has no audio file of the same name beside it (such as %2.mp3). Nothing was "
                                  "played; put the song's audio beside it.")
                       .arg(fileNameOf(path), QFileInfo(path).completeBaseName()));
}

CdgSong fromAudio(const QString& path) {
    const std::optional<CdgPair> pair = pairOf(path);
    if (!pair) return {};
    const QString stem = stemOf(path).toCaseFolded();
    QString lyricsFile;
    for (const QString& name : namesBeside(path))
        if (hasSuffix(name, "sbt") && stemOf(name).toCaseFolded() == stem) lyricsFile = name;
    if (!lyricsFile.isEmpty()) {
        // The lyrics file wins: its words are timed to the syllable.
        CdgSong song;
        song.note = QStringLiteral("%1 has both %2 and %3 beside it; the player shows the lyrics file %2.")
                        .arg(fileNameOf(path), fileNameOf(lyricsFile), fileNameOf(pair->graphics));
        return song;
    }
    CdgPair taken = *pair;
    taken.audio.removeAll(path);
    taken.audio.prepend(path);  // the file the user named
    CdgSong song = pairSong(taken, QFileInfo(path).completeBaseName());
    song.note.clear();
    return song;
}

CdgSong fromZip(const QString& path, const CdgSong& held) {
    const QFileInfo zipInfo(path);
    const QString zipFile = zipInfo.absoluteFilePath();
    if (held.unpacked && held.zipFile == zipFile && held.zipModified == zipInfo.lastModified() &&
        held.zipSize == zipInfo.size() && QFileInfo::exists(held.graphicsFile) &&
        (!held.unpacked->audioReady() || QFileInfo::exists(held.audioFile)))
        return held;
    const QString zipName = fileNameOf(path);
    const media::ZipListing listing = media::listZip(path);
    if (!listing.error.isEmpty()) return refused(listing.error + QStringLiteral(" Nothing was played."));
    const std::vector<CdgPair> pairs = findCdgPairs(listing.members);
    if (pairs.empty())
        return refused(QStringLiteral("%1 holds no MP3+CDG song (a .cdg file and an audio file of the same name). "
                                      "Nothing was played; choose another file.")
                           .arg(zipName));
    if (pairs.size() > 1) {
        QStringList names;
        for (const CdgPair& pair : pairs) names << pair.graphics;
        return refused(QStringLiteral("%1 holds %2 MP3+CDG songs (%3); the player opens a zip with one song only. "
                                      "Nothing was played; unzip the song you want and open its .cdg file.")
                           .arg(zipName)
                           .arg(pairs.size())
                           .arg(names.join(QStringLiteral(", "))));
    }
    auto unpacked = std::make_shared<UnpackedZip>();
    if (!unpacked->isValid())
        return refused(QStringLiteral("%1 cannot be unpacked: no temporary folder could be made (%2). Nothing was "
                                      "played.")
                           .arg(zipName, unpacked->errorString()));
    const CdgPair& pair = pairs.front();
    const QString error = media::extractZipMembers(path, {pair.graphics}, unpacked->path());
    if (!error.isEmpty()) return refused(error + QStringLiteral(" Nothing was played."));
    unpacked->unpackAudio(path, pair.audio.front());
    CdgPair extracted;
    extracted.graphics = QDir(unpacked->path()).filePath(fileNameOf(pair.graphics));
    extracted.audio = {QDir(unpacked->path()).filePath(fileNameOf(pair.audio.front()))};
    CdgSong song = pairSong(extracted, QFileInfo(path).completeBaseName());
    song.note = audioNote(pair);
    song.unpacked = std::move(unpacked);
    song.zipFile = zipFile;
    song.zipModified = zipInfo.lastModified();
    song.zipSize = zipInfo.size();
    return song;
}

}  // namespace

std::vector<CdgPair> findCdgPairs(const QStringList& names) {
    std::vector<CdgPair> pairs;
    QStringList graphics;
    for (const QString& name : names)
        if (hasSuffix(name, "cdg")) graphics << name;
    graphics.sort();
    for (const QString& cdg : graphics) {
        const QString stem = stemOf(cdg).toCaseFolded();
        QStringList audio;
        for (const QString& name : names)
            if (audioRank(name) >= 0 && stemOf(name).toCaseFolded() == stem) audio << name;
        if (audio.isEmpty()) continue;
        std::stable_sort(audio.begin(), audio.end(), [](const QString& a, const QString& b) {
            return audioRank(a) != audioRank(b) ? audioRank(a) < audioRank(b) : a < b;
        });
        pairs.push_back({cdg, audio});
    }
    return pairs;
}

QString CdgSong::waitForAudio() const { return unpacked ? unpacked->waitForAudio() : QString(); }

CdgSong chooseCdgSong(const QString& fileBoxText, const CdgSong& held) {
    if (hasSuffix(fileBoxText, "cdg")) return fromGraphics(fileBoxText);
    if (hasSuffix(fileBoxText, "zip")) return fromZip(fileBoxText, held);
    if (audioRank(fileBoxText) >= 0 && QFileInfo(fileBoxText).isFile()) return fromAudio(fileBoxText);
    return {};
}

}  // namespace syllabeat::player
