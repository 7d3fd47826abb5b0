#include "save_report.h"

#include <QFileInfo>
#include <QLineEdit>

#include "lyrics/file_names.h"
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

}  // namespace

std::string convertHeaderBox(const QLineEdit& box, const QString& boxName, QStringList& refused) {
    lyrics::Result<std::string> bytes = ui::storedText(box.text());
    if (!bytes) {
        refused
            << QStringLiteral("%1: lyrics files cannot hold %2.").arg(boxName, QString::fromStdString(bytes.error()));
        return {};
    }
    return std::move(bytes).value();
}

QString headerRefusalDetail(const QStringList& refused) {
    return (QStringList{kKept} + refused).join(QLatin1Char('\n'));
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
