#include "file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include "modal_return.h"

namespace syllabeat::ui {

namespace {

// "*.SBT" matches "*.[sS][bB][tT]"-style names; Qt's filters take plain globs, so list both
// cases, plus the pattern as written when it mixes cases.
QString bothCases(const QString& patterns) {
    QStringList out;
    const auto parts = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& raw : parts) {
        const QString p = raw.trimmed();
        for (const QString& variant : {p, p.toUpper(), p.toLower()}) {
            if (!out.contains(variant)) out << variant;
        }
    }
    return out.join(QLatin1Char(' '));
}

}  // namespace

QStringList qtNameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // Qt reads the patterns from the parentheses of the description; replace whatever
        // the description shows with the full set.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0) description = description.left(open).trimmed();
        result << QStringLiteral("%1 (%2)").arg(description, bothCases(parts[i + 1]));
    }
    return result;
}

QString QtFileDialogs::getOpenFileName(QWidget* parent, const OpenFileRequest& request) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(qtNameFilters(request.filter));
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.directory.isEmpty()) dialog.setDirectory(request.directory);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (execModal(dialog) != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

SaveFileChoice QtFileDialogs::getSaveFileName(QWidget* parent, const SaveFileRequest& request) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = qtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    const auto presetFor = [&](qsizetype index) {
        if (index < 0 || index >= request.fileNames.size()) return;
        const QFileInfo preset(request.fileNames[index]);
        dialog.setDefaultSuffix(preset.suffix());
        dialog.selectFile(preset.filePath());
    };
    if (request.selectedFilter >= 0 && request.selectedFilter < filters.size()) {
        dialog.selectNameFilter(filters[request.selectedFilter]);
    }
    presetFor(request.selectedFilter);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&](const QString& chosen) { presetFor(filters.indexOf(chosen)); });
    if (execModal(dialog) != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return {};
    return {files.first(), static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))};
}

FileDialogs& defaultFileDialogs() {
    static QtFileDialogs dialogs;
    return dialogs;
}

}  // namespace syllabeat::ui
