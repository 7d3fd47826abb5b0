#pragma once
// Reading a zipped song with libarchive: the names of its files, and chosen files written into
// a folder the caller owns (the player's private temporary folder), never beside the zip.

#include <QString>
#include <QStringList>

namespace syllabeat::media {

struct ZipListing {
    QStringList members;  // the files' paths inside the zip, folders left out
    QString error;        // a sentence, when the zip cannot be read
};
ZipListing listZip(const QString& zipPath);

// Writes each named member into the folder under its own file name (its folders inside the
// zip left out). Returns an error sentence, empty on success.
QString extractZipMembers(const QString& zipPath, const QStringList& members, const QString& folder);

}  // namespace syllabeat::media
