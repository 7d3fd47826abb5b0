#pragma once
// What the editor read of a lyrics file, so that Save & Exit can tell when another program
// (a second editor, `syllabeat-lyrics snap`) wrote the file since: its name, and whether it
// existed with which size, modification time and content hash.

#include <QByteArray>
#include <QString>

namespace syllabeat::editor {

// How the file on disk stands against what was taken.
enum class DiskChange {
    None,     // the file is as it was, or there is none to lose
    Changed,  // the file taken was rewritten or replaced
    Unread,   // a file lies where the editor read none: made since, or a name not taken at all
};

class DiskFingerprint {
public:
    // Notes what lies at path now. Taken before the editor reads the file, so that a change
    // between the two counts as a change.
    void take(const QString& path);

    // How the file at path stands against what take noted. A file that is gone counts as
    // None: writing it loses nothing.
    DiskChange changeAt(const QString& path) const;

private:
    struct FileState {
        bool exists = false;
        qint64 sizeBytes = 0;
        qint64 modifiedNs = 0;
        QByteArray hash;  // of the bytes; empty when the file could not be read
        bool operator==(const FileState&) const = default;
    };
    static FileState stateOf(const QString& path);

    bool m_taken = false;
    QString m_path;
    FileState m_state;
};

}  // namespace syllabeat::editor
