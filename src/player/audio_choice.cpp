#include "audio_choice.h"

#include <algorithm>
#include <array>

#include "lyrics/file_names.h"
#include "lyrics/lyrics_file.h"

namespace syllabeat::player {

namespace {

QString lastCharsUpper(const QString& name, std::size_t n) {
    return QString::fromStdString(lyrics::lastChars(name.toStdString(), n)).toUpper();
}

}  // namespace

qsizetype nameLength(const QString& name) { return static_cast<qsizetype>(lyrics::charCount(name.toStdString())); }

bool isLyricsFileName(const QString& name) {
    return nameLength(name) >= 4 && lastCharsUpper(name, 4) == QLatin1String(".SBT");
}

bool isPlayableAudioName(const QString& name) {
    static const std::array<QLatin1String, 6> fourCharTypes{QLatin1String(".MP3"), QLatin1String(".WAV"),
                                                            QLatin1String(".MID"), QLatin1String(".AIF"),
                                                            QLatin1String(".WMA"), QLatin1String(".KAR")};
    const qsizetype length = nameLength(name);
    if (length >= 4) {
        const QString last4 = lastCharsUpper(name, 4);
        if (std::find(fourCharTypes.begin(), fourCharTypes.end(), last4) != fourCharTypes.end()) return true;
    }
    return length >= 3 && lastCharsUpper(name, 3) == QLatin1String(".AU");
}

AudioChoice chooseAudioFile(const QString& fileBoxText) {
    if (isLyricsFileName(fileBoxText)) {
        const std::string name = fileBoxText.toStdString();
        const lyrics::Result<std::string> tag = lyrics::PeekTag(name);
        if (!tag) return {AudioChoice::Kind::Unreadable, {}};
        const std::string built = lyrics::AudioFileFromTag(name, *tag);
        return {AudioChoice::Kind::FromTag, QString::fromStdString(lyrics::resolveExistingName(built))};
    }
    if (isPlayableAudioName(fileBoxText)) return {AudioChoice::Kind::AsNamed, fileBoxText};
    return {AudioChoice::Kind::NotPlayable, {}};
}

}  // namespace syllabeat::player
