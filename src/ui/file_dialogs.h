#pragma once
// The open-file and save-file dialogs behind a small interface, so that tests can answer them.

#include <QString>
#include <QStringList>

class QWidget;

namespace syllabeat::ui {

struct OpenFileRequest {
    QString title;
    // In the windows' own form: descriptions and patterns separated by "|",
    // e.g. "Syllabeat files (*.SBT)|*.SBT".
    QString filter;
    QString defaultExtension;  // without the dot, e.g. "sbt"
    QString fileName;          // preset name
    QString directory;         // the folder it opens in; "" leaves that to the toolkit
};

struct SaveFileRequest {
    QString title;
    QString filter;  // as for OpenFileRequest
    // The choice of the filter shown first (0 = the first), and the preset name for each
    // choice, in the same order: choosing another filter presets its name.
    int selectedFilter = 0;
    QStringList fileNames;  // full paths
};

struct SaveFileChoice {
    QString path;     // "" when the user cancelled
    int filter = -1;  // the filter chosen, counted from 0
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file's full path, or "" when the user cancelled.
    virtual QString getOpenFileName(QWidget* parent, const OpenFileRequest& request) = 0;
    // The name to write and the filter it was chosen under; an existing file is confirmed
    // by the dialog before it returns.
    virtual SaveFileChoice getSaveFileName(QWidget* parent, const SaveFileRequest& request) = 0;
};

// The real ones: QFileDialog with the request's title, filter, default suffix and name.
class QtFileDialogs final : public FileDialogs {
public:
    QString getOpenFileName(QWidget* parent, const OpenFileRequest& request) override;
    SaveFileChoice getSaveFileName(QWidget* parent, const SaveFileRequest& request) override;
};

// "Desc (*.SBT)|*.SBT|Other|*.WMA" to Qt's name filters. Patterns match either letter case,
// since names on Linux tell case apart and the patterns name upper-case extensions.
QStringList qtNameFilters(const QString& filter);

FileDialogs& defaultFileDialogs();

}  // namespace syllabeat::ui
