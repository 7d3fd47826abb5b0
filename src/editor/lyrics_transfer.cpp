#include "lyrics_transfer.h"

#include <QDir>
#include <QFileInfo>

#include "interchange/interchange.h"
#include "lyrics/atomic_file.h"

namespace syllabeat::editor {

namespace {

using interchange::Format;

const char kImportTitle[] = "Import lyrics";
const char kExportTitle[] = "Export lyrics";

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

QString syllableCount(std::size_t n) {
    return n == 1 ? QStringLiteral("1 syllable") : QString::number(n) + QStringLiteral(" syllables");
}

QString choice(const QString& description, const QString& patterns) {
    return description + QStringLiteral(" (") + patterns + QStringLiteral(")|") + patterns;
}

QString filterOf(const std::vector<TransferFormat>& formats) {
    QStringList choices;
    for (const TransferFormat& f : formats) {
        choices << choice(QString::fromLatin1(f.description), QString::fromLatin1(f.patterns));
    }
    return choices.join(QLatin1Char('|'));
}

QString extensionOf(const TransferFormat& format) {
    return QString::fromLatin1(format.patterns).section(QLatin1Char(';'), 0, 0).mid(2).toLower();
}

QString warningsOf(const interchange::Song& song) {
    QStringList lines;
    for (const std::string& warning : song.warnings) lines << QString::fromStdString(warning);
    return lines.join(QLatin1Char('\n'));
}

ui::MessageRequest exportMessage(const QString& text) {
    return {QString::fromLatin1(kExportTitle), text, ui::MessageIcon::Exclamation, ui::MessageButtons::Ok, false, {}};
}

}  // namespace

const std::vector<TransferFormat>& importFormats() {
    static const std::vector<TransferFormat> formats{
        {Format::Sbt, "Syllabeat lyrics", "*.SBT"}, {Format::Lrc, "LRC and enhanced LRC", "*.LRC"},
        {Format::UltraStar, "UltraStar", "*.TXT"},  {Format::Midi, "Karaoke MIDI", "*.KAR;*.MID;*.MIDI"},
        {Format::Json, "JSON lyrics", "*.JSON"},
    };
    return formats;
}

QString importFilter() {
    QStringList all;
    for (const TransferFormat& f : importFormats()) all << QString::fromLatin1(f.patterns);
    return choice(QStringLiteral("All lyrics files"), all.join(QLatin1Char(';'))) + QLatin1Char('|') +
           filterOf(importFormats());
}

const std::vector<TransferFormat>& exportFormats() {
    static const std::vector<TransferFormat> formats{
        {Format::EnhancedLrc, "Enhanced LRC, a time for every syllable", "*.LRC"},
        {Format::Lrc, "LRC, a time for every line", "*.LRC"},
        {Format::UltraStar, "UltraStar", "*.TXT"},
        {Format::Ass, "Advanced SubStation Alpha karaoke", "*.ASS"},
        {Format::Json, "JSON lyrics", "*.JSON"},
    };
    return formats;
}

QString exportFilter() { return filterOf(exportFormats()); }

QStringList exportFileNames(const QString& fileBox, const QString& songName) {
    QString base;
    QString folder;
    if (!fileBox.isEmpty()) {
        const QFileInfo audio(fileBox);
        base = audio.completeBaseName();
        folder = audio.path();
    }
    if (base.isEmpty()) {
        base = songName.trimmed();
        base.replace(QLatin1Char('/'), QLatin1Char('-'));
    }
    if (base.isEmpty()) base = QStringLiteral("lyrics");
    QStringList names;
    for (const TransferFormat& f : exportFormats()) {
        const QString name = base + QLatin1Char('.') + extensionOf(f);
        names << (folder.isEmpty() ? name : QDir(folder).filePath(name));
    }
    return names;
}

Format exportFormatOf(const ui::SaveFileChoice& choice) {
    const std::vector<TransferFormat>& formats = exportFormats();
    if (choice.filter >= 0 && static_cast<std::size_t>(choice.filter) < formats.size()) {
        return formats[static_cast<std::size_t>(choice.filter)].format;
    }
    const Format named = interchange::formatFromExtension(choice.path.toStdString());
    return interchange::canExport(named) ? named : Format::Unknown;
}

lyrics::Result<interchange::Song> readLyricsToImport(const QString& path, const interchange::ImportOptions& options) {
    const std::string name = path.toStdString();
    if (!interchange::canImport(interchange::formatFromExtension(name))) {
        return lyrics::Error{
            "its name does not say which kind of lyrics file it is; lyrics are imported from files ending in .sbt, "
            ".lrc, .txt, .kar, .mid or .json."};
    }
    return interchange::importFile(name, Format::Unknown, options);
}

std::optional<ui::MessageRequest> exportLyricsTo(const interchange::Song& song, Format format, const QString& path) {
    if (!interchange::canExport(format)) {
        return exportMessage(fileNameOf(path) + QStringLiteral(" was not written: its name says no format lyrics can "
                                                               "be exported to. Choose one of the dialog's types."));
    }
    const lyrics::Result<std::string> text = interchange::exportText(song, format);
    if (!text) {
        return exportMessage(
            QStringLiteral("The lyrics cannot be exported as ") +
            QString::fromLatin1(interchange::formatName(format).data()).toUpper() + QStringLiteral(": ") +
            QString::fromStdString(text.error()) +
            QStringLiteral(" Nothing was written; time every syllable with START, then export again."));
    }
    const lyrics::AtomicWriteResult written =
        lyrics::replaceFileAtomically(lyrics::finalTarget(path.toStdString()), text.value(), true);
    if (written.failed == lyrics::AtomicWriteResult::Failed::Nothing) return std::nullopt;
    return exportMessage(fileNameOf(path) + QStringLiteral(" could not be written: ") +
                         QString::fromStdString(written.message) +
                         QStringLiteral(" The editor still holds the song; export it to another folder."));
}

ui::MessageRequest importUnreadable(const QString& path, const std::string& why) {
    return {QString::fromLatin1(kImportTitle),
            fileNameOf(path) + QStringLiteral(" cannot be imported: ") + QString::fromStdString(why) +
                QStringLiteral(" The list and the header boxes are unchanged."),
            ui::MessageIcon::Exclamation,
            ui::MessageButtons::Ok,
            false,
            {}};
}

ui::MessageRequest importHoldsNothing(const QString& path) {
    return {QString::fromLatin1(kImportTitle),
            fileNameOf(path) + QStringLiteral(" holds no syllables to import. The list and the header boxes are "
                                              "unchanged."),
            ui::MessageIcon::Exclamation,
            ui::MessageButtons::Ok,
            false,
            {}};
}

ui::MessageRequest replaceQuestion(const QString& path, int syllablesNow, const interchange::Song& song) {
    const QString text = QStringLiteral("The list holds ") + syllableCount(static_cast<std::size_t>(syllablesNow)) +
                         QStringLiteral(". Do you want to replace them and the header boxes with the lyrics of ") +
                         fileNameOf(path) + QStringLiteral(" (") + syllableCount(song.syllables.size()) +
                         QStringLiteral(")?");
    return {QString::fromLatin1(kImportTitle), text, ui::MessageIcon::Question,
            ui::MessageButtons::YesNo,         true, warningsOf(song)};
}

ui::MessageRequest importedWithWarnings(const QString& path, const interchange::Song& song) {
    return {QString::fromLatin1(kImportTitle),
            QStringLiteral("The lyrics of ") + fileNameOf(path) + QStringLiteral(" were imported (") +
                syllableCount(song.syllables.size()) +
                QStringLiteral("), but parts of the file had to be mended or left out; the details say which."),
            ui::MessageIcon::Information,
            ui::MessageButtons::Ok,
            false,
            warningsOf(song)};
}

ui::MessageRequest exportHeaderRefused(const std::vector<HeaderRefusal>& refused) {
    const HeaderRefusal& first = refused.front();
    return {QString::fromLatin1(kExportTitle),
            QStringLiteral("%1 holds %2, which a lyrics file cannot store. Change it and export again.")
                .arg(first.subject, first.character),
            ui::MessageIcon::Exclamation,
            ui::MessageButtons::Ok,
            false,
            headerRefusalDetail(refused)};
}

}  // namespace syllabeat::editor
