#include "media/zip_song.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace syllabeat::media {

namespace {

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using Archive = std::unique_ptr<archive, ArchiveCloser>;

Archive openZip(const QString& zipPath, QString& error) {
    Archive zip(archive_read_new());
    archive_read_support_format_zip(zip.get());
    archive_read_support_filter_all(zip.get());
    if (archive_read_open_filename(zip.get(), QFile::encodeName(zipPath).constData(), 64 * 1024) != ARCHIVE_OK) {
        error = QStringLiteral("The zip %1 cannot be read (%2).")
                    .arg(QFileInfo(zipPath).fileName(), QString::fromUtf8(archive_error_string(zip.get())));
        return nullptr;
    }
    return zip;
}

QString readFailure(const QString& zipPath, archive* zip) {
    return QStringLiteral("The zip %1 is damaged (%2).")
        .arg(QFileInfo(zipPath).fileName(), QString::fromUtf8(archive_error_string(zip)));
}

}  // namespace

ZipListing listZip(const QString& zipPath) {
    ZipListing listing;
    Archive zip = openZip(zipPath, listing.error);
    if (!zip) return listing;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(zip.get(), &entry)) == ARCHIVE_OK) {
        if (archive_entry_filetype(entry) == AE_IFREG)
            listing.members << QString::fromUtf8(archive_entry_pathname_utf8(entry) != nullptr
                                                     ? archive_entry_pathname_utf8(entry)
                                                     : archive_entry_pathname(entry));
        archive_read_data_skip(zip.get());
    }
    if (status != ARCHIVE_EOF) listing.error = readFailure(zipPath, zip.get());
    return listing;
}

QString extractZipMembers(const QString& zipPath, const QStringList& members, const QString& folder) {
    QString error;
    Archive zip = openZip(zipPath, error);
    if (!zip) return error;
    archive_entry* entry = nullptr;
    int written = 0;
    while (archive_read_next_header(zip.get(), &entry) == ARCHIVE_OK) {
        const char* utf8 = archive_entry_pathname_utf8(entry);
        const QString name = QString::fromUtf8(utf8 != nullptr ? utf8 : archive_entry_pathname(entry));
        if (archive_entry_filetype(entry) != AE_IFREG || !members.contains(name)) continue;
        QFile out(QDir(folder).filePath(QFileInfo(name).fileName()));
        if (!out.open(QIODevice::WriteOnly))
            return QStringLiteral("%1 cannot be unpacked from the zip (%2).").arg(name, out.errorString());
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int status = ARCHIVE_OK;
        while ((status = archive_read_data_block(zip.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            if (!out.seek(offset) || out.write(static_cast<const char*>(block), qint64(size)) != qint64(size))
                return QStringLiteral("%1 cannot be unpacked from the zip (%2).").arg(name, out.errorString());
        }
        if (status != ARCHIVE_EOF) return readFailure(zipPath, zip.get());
        ++written;
    }
    if (written < members.size()) return readFailure(zipPath, zip.get());
    return {};
}

}  // namespace syllabeat::media
