#include "import_offer.h"

#include <QFileInfo>
#include <QStringList>

#include <filesystem>

#include "interchange/beside_audio.h"
#include "interchange/interchange.h"
#include "lyrics/file_names.h"

namespace syllabeat::editor {

namespace {

QString fileNameOf(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName(); }

bool failureCounts(const std::string& path) {
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    return suffix == QLatin1String("kar") || suffix == QLatin1String("lrc");
}

bool isTheAudioFile(const std::string& path, const std::string& audioFileName) {
    return fileNameOf(path).compare(fileNameOf(audioFileName), Qt::CaseInsensitive) == 0;
}

QString syllableCount(std::size_t n) {
    return n == 1 ? QStringLiteral("1 syllable") : QString::number(n) + QStringLiteral(" syllables");
}

}  // namespace

bool holdsNoLyrics(const lyrics::ReadOutcome& outcome) {
    const lyrics::LyricsHeader& h = outcome.header;
    return outcome.records == 0 && outcome.recordsInFile == 0 && h.Songname.empty() && h.CYear.empty() &&
           h.Author.empty() && h.Writer.empty();
}

bool hasNoLyricsFile(const std::string& audioFileName) {
    const std::string lyricsName = lyrics::resolveExistingName(lyrics::LyricsFileName(audioFileName));
    std::error_code error;
    const bool exists = std::filesystem::exists(lyricsName, error);
    if (error || !exists) return !error;
    const std::uintmax_t size = std::filesystem::file_size(lyricsName, error);
    return !error && size == 0;
}

ImportSearch searchLyricsBeside(const std::string& audioFileName) {
    ImportSearch search;
    std::vector<UnimportedFile> failures;
    for (const std::string& path : interchange::importCandidates(audioFileName)) {
        lyrics::Result<interchange::Song> song = interchange::importFile(path);
        if (song.ok() && !song->syllables.empty()) {
            search.offer = ImportOffer{path, std::move(song).value(), std::move(failures)};
            return search;
        }
        if (!song.ok() && failureCounts(path)) failures.push_back({path, song.error()});
    }
    if (!failures.empty()) search.failed = failures.front();
    return search;
}

std::optional<UnimportedFile> takePart(ImportOffer& offer, int part) {
    lyrics::Result<interchange::Song> song =
        interchange::importFile(offer.path, interchange::Format::Unknown, interchange::ImportOptions{part});
    if (!song.ok()) return UnimportedFile{offer.path, song.error()};
    offer.song = std::move(song).value();
    return std::nullopt;
}

ui::MessageRequest importQuestion(const std::string& audioFileName, const ImportOffer& offer) {
    const QString audio = fileNameOf(audioFileName);
    const QString where = isTheAudioFile(offer.path, audioFileName)
                              ? QStringLiteral("the file itself holds")
                              : fileNameOf(offer.path) + QStringLiteral(" beside it holds");
    const QString text = QStringLiteral("There is no lyrics file for ") + audio + QStringLiteral(" yet, but ") + where +
                         QStringLiteral(" timed lyrics (") + syllableCount(offer.song.syllables.size()) +
                         QStringLiteral("). Do you want to import its lyrics and times?");

    QStringList detail;
    for (const std::string& warning : offer.song.warnings) detail.append(QString::fromStdString(warning));
    for (const UnimportedFile& failure : offer.passedOver) {
        detail.append(fileNameOf(failure.path) + QStringLiteral(" was passed over: ") +
                      QString::fromStdString(failure.message));
    }
    return {QStringLiteral("Import lyrics"), text,  ui::MessageIcon::Question,
            ui::MessageButtons::YesNo,       false, detail.join(QLatin1Char('\n'))};
}

ui::MessageRequest importRefused(const std::string& audioFileName, const UnimportedFile& failure) {
    const QString file = isTheAudioFile(failure.path, audioFileName)
                             ? fileNameOf(failure.path)
                             : fileNameOf(failure.path) + QStringLiteral(" beside ") + fileNameOf(audioFileName);
    const QString text = file + QStringLiteral(" holds lyrics that cannot be imported: ") +
                         QString::fromStdString(failure.message) +
                         QStringLiteral(" The list stays empty; enter the syllables here or correct that file.");
    return {QStringLiteral("Import lyrics"), text, ui::MessageIcon::Exclamation, ui::MessageButtons::Ok, false, {}};
}

}  // namespace syllabeat::editor
