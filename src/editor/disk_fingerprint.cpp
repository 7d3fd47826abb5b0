/*
 * Compares a file on disk with what was noted earlier: take stores the path and state, and
 * changeAt reads the state afresh and compares.
 */
#include "disk_fingerprint.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace syllabeat::editor {

DiskFingerprint::FileState DiskFingerprint::stateOf(const QString& path) {
    FileState state;
    const QFileInfo info(path);
    if (!info.exists()) return state;
    state.exists = true;
    state.sizeBytes = info.size();
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(QFile::encodeName(path).toStdString(), error);
    if (!error) {
        state.modifiedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // When the file cannot be opened or read the hash stays empty, and existence, size and
        // time still count.
        QCryptographicHash hash(QCryptographicHash::Sha1);
        if (hash.addData(&file)) state.hash = hash.result();
    }
    return state;
}

void DiskFingerprint::take(const QString& path) {
    m_taken = true;
    m_path = path;
    m_state = stateOf(path);
}

DiskChange DiskFingerprint::changeAt(const QString& path) const {
    const FileState now = stateOf(path);
    if (!now.exists) return DiskChange::None;
    if (!m_taken || path != m_path || !m_state.exists) return DiskChange::Unread;
    // All four fields must match, so a rewrite with identical bytes but a new time is Changed.
    return now == m_state ? DiskChange::None : DiskChange::Changed;
}

}  // namespace syllabeat::editor
