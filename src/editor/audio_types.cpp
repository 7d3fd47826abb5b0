#include "audio_types.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <array>

namespace syllabeat::editor {

namespace {

struct AudioKind {
    const char* description;
    const char* patterns;  // "*.EXT" each, separated by ";"
};

// What the engine plays. AIFF files are offered as .AIF only: the lyrics file takes the
// audio file's name with its last three characters replaced, and the player finds the audio
// file again through the tag it builds from those characters, which a four-letter extension
// would break.
constexpr std::array kKinds{
    AudioKind{"MPEG Audio Layer 3", "*.MP3"},
    AudioKind{"Windows Media Audio", "*.WMA"},
    AudioKind{"RIFF Waveform", "*.WAV"},
    AudioKind{"MIDI and karaoke MIDI", "*.MID;*.KAR"},
    AudioKind{"Audio Interchange File Format", "*.AIF"},
    AudioKind{"Sun / NeXT audio", "*.AU"},
};

QString allPatterns() {
    QStringList patterns;
    for (const AudioKind& kind : kKinds) patterns << QString::fromLatin1(kind.patterns);
    return patterns.join(QLatin1Char(';'));
}

QString choice(const QString& description, const QString& patterns) {
    return description + QStringLiteral(" (") + patterns + QStringLiteral(")|") + patterns;
}

}  // namespace

QString audioFilter() {
    QStringList choices{choice(QStringLiteral("All supported audio"), allPatterns())};
    for (const AudioKind& kind : kKinds) {
        choices << choice(QString::fromLatin1(kind.description), QString::fromLatin1(kind.patterns));
    }
    return choices.join(QLatin1Char('|'));
}

bool isOfferedAudioName(const QString& name) {
    const QString fileName = QFileInfo(name).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) return false;
    const QString pattern = QStringLiteral("*") + fileName.mid(dot).toUpper();
    return allPatterns().split(QLatin1Char(';')).contains(pattern);
}

QString offeredExtensionsText() {
    QStringList extensions;
    for (const QString& pattern : allPatterns().split(QLatin1Char(';'))) extensions << pattern.mid(2);
    const QString last = extensions.takeLast();
    return extensions.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

bool mayNameLyricsFile(const QString& fileBoxText, bool independent) {
    if (isOfferedAudioName(fileBoxText)) return true;
    const QString fileName = QFileInfo(fileBoxText).fileName();
    if (fileName.size() < 5 || fileName[fileName.size() - 4] != QLatin1Char('.')) return false;
    return independent || fileName.endsWith(QLatin1String(".sbt"), Qt::CaseInsensitive);
}

QString existingFolderOf(const QString& fileBoxText) {
    if (fileBoxText.isEmpty()) return {};
    const QFileInfo file(fileBoxText);
    const QDir folder = file.dir();
    return folder.exists() ? folder.absolutePath() : QString();
}

}  // namespace syllabeat::editor
