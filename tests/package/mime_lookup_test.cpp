// The types our MIME package declares, resolved by Qt's own MIME database (the lookup a file
// manager built on Qt makes) over the system's freedesktop.org types and ours, and the desktop
// file offering the program for each of them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Builds a private MIME database in a temporary folder from the system's types and the package's
// own, and points Qt at it through the environment before a lookup is made. One test then writes
// small sample files and resolves them by name or by content; the other reads the package and the
// desktop file as text and compares the types they list. The suite's set-up has to come first,
// since both the samples and the database live in its folder.
const QString kSource = QStringLiteral(SYLLABEAT_SOURCE_DIR);

// One sample file: the name and bytes it is written with, how Qt is to look at it, and the type
// expected. Names may repeat, as each file is looked up before the next is written.
struct Lookup {
    const char* name;
    QByteArray content;
    QMimeDatabase::MatchMode mode;
    const char* type;
};

class MimeLookup : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(scratch->isValid());
        const QString packages = scratch->filePath(QStringLiteral("mime/packages"));
        // update-mime-database reads the XML files in the packages folder below the directory it
        // is given and writes its results beside that folder.
        ASSERT_TRUE(QDir().mkpath(packages));
        ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"),
                                packages + QStringLiteral("/freedesktop.org.xml")));
        ASSERT_TRUE(QFile::copy(kSource + QStringLiteral("/data/syllabeat-mime.xml"),
                                packages + QStringLiteral("/syllabeat.xml")));
        QProcess update;
        update.start(QStringLiteral("update-mime-database"), {scratch->filePath(QStringLiteral("mime"))});
        // Also false when the tool could not be started, so a system without it fails here and not
        // in the lookups.
        ASSERT_TRUE(update.waitForFinished(60000));
        ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();
        // Qt reads the database named here the first time one is made in the process.
        qputenv("XDG_DATA_DIRS", scratch->path().toUtf8());
        // This folder is not created, which keeps types installed for the current user out of the
        // results.
        qputenv("XDG_DATA_HOME", scratch->filePath(QStringLiteral("nothing")).toUtf8());
    }
    static inline QTemporaryDir* scratch = new QTemporaryDir;
};

TEST_F(MimeLookup, SongFilesResolveToTheirTypes) {
    const std::vector<Lookup> cases = {
        {"song.sbt", "MP3\r\nSun\r\n", QMimeDatabase::MatchDefault, "application/x-syllabeat-lyrics"},
        {"song.lrc", "[00:01.00]Hello\n", QMimeDatabase::MatchDefault, "text/x-lrc"},
        {"song.cdg", QByteArray(96, '\x09'), QMimeDatabase::MatchDefault, "application/x-cdg"},
        {"song.kar", "MThd", QMimeDatabase::MatchDefault, "audio/midi"},
        {"song.zip", "PK\x03\x04", QMimeDatabase::MatchDefault, "application/zip"},
        // A .txt is plain text by its name; its content says when it is an UltraStar song.
        {"song.txt", "#TITLE:Sun\n#ARTIST:Band\n: 0 2 0 Hel\nE\n", QMimeDatabase::MatchContent, "text/x-ultrastar"},
        {"song.txt", "\xef\xbb\xbf#ARTIST:Band\n#TITLE:Sun\n", QMimeDatabase::MatchContent, "text/x-ultrastar"},
        {"notes.txt", "#hashtags are not a song\n", QMimeDatabase::MatchContent, "text/plain"},
    };
    QMimeDatabase db;
    for (const Lookup& c : cases) {
        const QString file = scratch->filePath(QString::fromUtf8(c.name));
        QFile out(file);
        // song.txt is written twice, first 38 bytes and then 27, so the tail of the longer text
        // must not remain.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        // Closed before the lookup, so that matching by content finds the bytes on disk and not in
        // a buffer.
        out.close();
        EXPECT_EQ(db.mimeTypeForFile(file, c.mode).name().toStdString(), c.type) << c.name << " " << c.content.data();
    }
    const QMimeType ultrastar = db.mimeTypeForName(QStringLiteral("text/x-ultrastar"));
    // As a kind of plain text, an UltraStar song can still be opened by text editors.
    EXPECT_TRUE(ultrastar.inherits(QStringLiteral("text/plain")));
}

TEST_F(MimeLookup, TheDesktopFileOffersTheProgramForEveryTypeItOpens) {
    QFile desktop(kSource + QStringLiteral("/data/syllabeat.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(desktop.readAll());
    // MultilineOption lets ^ and $ match at each line, so the capture is the rest of the MimeType
    // line alone.
    const auto line =
        QRegularExpression(QStringLiteral("^MimeType=(.*)$"), QRegularExpression::MultilineOption).match(entry);
    ASSERT_TRUE(line.hasMatch());
    // The list may end in a semicolon: "audio/midi;application/zip;" gives two types, the empty
    // piece after the last one being dropped.
    const QStringList offered = line.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);

    QFile package(kSource + QStringLiteral("/data/syllabeat-mime.xml"));
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(package.readAll());
    auto declared = QRegularExpression(QStringLiteral("<mime-type type=\"([^\"]+)\"")).globalMatch(xml);
    int count = 0;
    while (declared.hasNext()) {
        const QString type = declared.next().captured(1);
        EXPECT_TRUE(offered.contains(type)) << type.toStdString();
        ++count;
    }
    // Without the count, an expression that matched nothing would skip the loop and pass; a type
    // added to the package changes this number.
    EXPECT_EQ(count, 4);
    for (const char* type : {"audio/midi", "application/zip"})
        EXPECT_TRUE(offered.contains(QLatin1String(type))) << type;
}

}  // namespace
