#pragma once
// The open-file dialog behind a small interface, so that tests can answer it.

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

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file's full path, or "" when the user cancelled.
    virtual QString getOpenFileName(QWidget* parent, const OpenFileRequest& request) = 0;
};

// The real one: a QFileDialog with the request's title, filter, default suffix and name.
class QtFileDialogs final : public FileDialogs {
public:
    QString getOpenFileName(QWidget* parent, const OpenFileRequest& request) override;
};

// "Desc (*.SBT)|*.SBT|Other|*.WMA" to Qt's name filters. Patterns match either letter case,
// since names on Linux tell case apart and the patterns name upper-case extensions.
QStringList qtNameFilters(const QString& filter);

FileDialogs& defaultFileDialogs();

}  // namespace syllabeat::ui
