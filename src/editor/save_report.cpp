#include "save_report.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "audio_types.h"
#include "editor_messages.h"
#include "lyrics/file_names.h"
#include "refused_character.h"
#include "ui/code_page_text.h"

namespace syllabeat::editor {

namespace {

const QString kKept = QStringLiteral("Nothing was written; the editor keeps everything you entered.");

QString stepName(const lyrics::WriteFailure& failure, const lyrics::Sylls& table) {
    switch (failure.step) {
    case lyrics::WriteStep::Refused:
        if (failure.record > 0) break;
        return QStringLiteral("Refused");
    case lyrics::WriteStep::Open: return QStringLiteral("Opening the file");
    case lyrics::WriteStep::Header: return QStringLiteral("Writing the header");
    case lyrics::WriteStep::Record: break;
    case lyrics::WriteStep::Close: return QStringLiteral("Closing the file");
    }
    const lyrics::SlotValue* text = table.TextAt(failure.record);
    QString shown = text ? ui::shownText(lyrics::AsText(*text)) : QString();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return QStringLiteral("Syllable %1 (\"%2\")").arg(failure.record).arg(shown);
}

QString refusalSentence(const HeaderRefusal& refusal) {
    return QStringLiteral("%1 holds %2, which a lyrics file cannot store.").arg(refusal.subject, refusal.character);
}

// The system's reason as part of a sentence: "permission denied".
QString reasonOf(int error) {
    QString reason = QString::fromLocal8Bit(std::strerror(error));
    if (!reason.isEmpty()) reason[0] = reason[0].toLower();
    return reason;
}

bool mayWrite(const std::string& path, int mode) { return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0; }

// Why we may not write the lyrics file: its folder is missing or not ours to write, or the
// file itself is read-only. Nothing when the permissions allow it.
std::optional<QString> unwritable(const std::string& lyricsFile) {
    const QFileInfo file(QString::fromStdString(lyricsFile));
    const QString folder = file.absolutePath();
    const QString fix = QStringLiteral(" Name an audio file in a folder you may write to, or make this one writable.");
    if (!mayWrite(folder.toStdString(), W_OK | X_OK)) {
        const int error = errno;
        if (error == ENOENT) return QStringLiteral("The folder \"%1\" does not exist.").arg(folder);
        return QStringLiteral("The folder \"%1\" cannot be written: %2.").arg(folder, reasonOf(error)) + fix;
    }
    if (file.exists() && !mayWrite(lyricsFile, W_OK)) {
        return QStringLiteral("The lyrics file \"%1\" cannot be written: %2.").arg(file.filePath(), reasonOf(errno)) +
               QStringLiteral(" Make it writable and save again.");
    }
    return std::nullopt;
}

}  // namespace

std::string convertHeaderBox(const QLineEdit& box, const QString& subject, std::vector<HeaderRefusal>& refused) {
    lyrics::Result<std::string> bytes = ui::storedText(box.text());
    if (!bytes) {
        // The code page's own words serve when no single character is to blame.
        refused.push_back({subject, refusedCharacter(box.text()).value_or(QString::fromStdString(bytes.error()))});
        return {};
    }
    return std::move(bytes).value();
}

QString headerRefusalHeadline(const std::vector<HeaderRefusal>& refused) {
    if (refused.empty()) return {};
    return refusalSentence(refused.front()) + QStringLiteral(" Change it and save again.");
}

QString headerRefusalDetail(const std::vector<HeaderRefusal>& refused) {
    QStringList lines{kKept};
    for (const HeaderRefusal& refusal : refused) lines << refusalSentence(refusal);
    return lines.join(QLatin1Char('\n'));
}

QString writeFailureHeadline(const lyrics::WriteReport& report, const QString& fileBox) {
    if (fileBox.isEmpty()) return messages::fillAllFields();
    if (report.failures.empty()) return {};
    const lyrics::WriteFailure& cause = report.failures.front();
    if (cause.step == lyrics::WriteStep::Open) {
        if (std::optional<QString> reason = unwritable(report.fileName)) return *reason;
    }
    return QString::fromStdString(cause.message);
}

QString unofferedAudioHeadline(const QString& fileBox, const QString& lyricsFile) {
    return QStringLiteral(
               "\"%1\" is not an audio file the editor can time (%2), so the lyrics would be saved as "
               "\"%3\". Nothing was saved; choose the song's audio file with the \"...\" button and save "
               "again.")
        .arg(QFileInfo(fileBox).fileName(), offeredExtensionsText(), QFileInfo(lyricsFile).fileName());
}

QString unofferedAudioDetail(const QString& lyricsFile) {
    return QStringList{kKept, QStringLiteral("File not written: %1").arg(lyricsFile)}.join(QLatin1Char('\n'));
}

QString writeFailureDetail(const lyrics::WriteReport& report, const lyrics::Sylls& table) {
    QStringList lines{kKept};
    if (!report.fileName.empty()) lines << QStringLiteral("File: %1").arg(QString::fromStdString(report.fileName));
    // The first failure is the cause. The writer also reports every step after it as not
    // saved (for a file that could not be opened, every syllable), which tells the user
    // nothing more.
    if (!report.failures.empty()) {
        const lyrics::WriteFailure& cause = report.failures.front();
        lines << QStringLiteral("%1: %2").arg(stepName(cause, table), QString::fromStdString(cause.message));
    }
    // A failed save never touches the file, so one that exists is as it was.
    const bool exists = QFileInfo::exists(QString::fromStdString(lyrics::resolveExistingName(report.fileName)));
    lines << (exists ? QStringLiteral("The file is unchanged.") : QStringLiteral("No file was made."));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace syllabeat::editor
