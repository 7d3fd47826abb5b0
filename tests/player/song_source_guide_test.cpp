// An UltraStar song's #VOCALS and #INSTRUMENTAL through the player's choice of what a name
// opens: what plays, which guide it can switch to, and what the guide's control says when
// there is none. Nothing is written beside the song.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ostream>
#include <string>
#include <vector>

#include "player/song_source.h"

namespace syllabeat::player {
namespace {

// Runs the choice of a song's audio and guide against real files in a temporary folder. Each case
// gives the header lines to put in song.txt and the files to make beside it, then the audio and
// guide expected and fragments of the text that explains a missing guide. One parameterized test
// builds the folder, asks for the source, checks those results and confirms that the folder lists
// the same entries as before.
struct GuideCase {
    // Also the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::string headers;               // the song's header lines before #BPM
    std::vector<const char*> files;    // made beside song.txt
    const char* plays;                 // the audio file taken, "" for none
    const char* guide;                 // the guide taken, "" for none
    std::vector<const char*> saysAll;  // what guideMissing holds (all of them), none: it is empty
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GuideCase; a failure then shows the case's name rather than a dump of its bytes.
void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }

class SongSourceGuide : public ::testing::TestWithParam<GuideCase> {};

TEST_P(SongSourceGuide, TakesTheInstrumentalAndItsVocalsAsTheGuide) {
    const GuideCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile song(dir.filePath(QStringLiteral("song.txt")));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.write(("#TITLE:Two Takes\n" + c.headers + "#BPM:300\n#GAP:0\n: 0 2 5 One\n: 3 2 5  take\nE\n").c_str());
    // Closing flushes QFile's buffer, so the whole song is on disk before it is read back by name.
    song.close();
    // Made for every case, as opening a file for writing does not create its folder and some names
    // begin with stems/.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("stems")));
    for (const char* name : c.files) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        // No playable sound, so what a case expects cannot rest on decoding the file.
        file.write("audio");
    }
    // Taken once everything is in place, so that any difference at the end comes from choosing the
    // source.
    const auto files = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const SongSource source = chooseSongSource(dir.filePath(QStringLiteral("song.txt")));
    ASSERT_EQ(source.kind, SongSource::Kind::Imported) << source.message.toStdString();
    // An empty name must stay an empty string: filePath would turn it into the folder's own path,
    // and a case that expects no guide would fail.
    const auto inDir = [&](const char* name) { return *name ? dir.filePath(QString::fromUtf8(name)) : QString(); };
    EXPECT_EQ(source.audioFile, inDir(c.plays));
    EXPECT_EQ(source.guideFile, inDir(c.guide));
    if (*c.plays) {
        EXPECT_TRUE(source.message.isEmpty()) << source.message.toStdString();
    }
    if (c.saysAll.empty()) {
        EXPECT_TRUE(source.guideMissing.isEmpty()) << source.guideMissing.toStdString();
    }
    // Only fragments are compared, so the wording around them may change as long as the file names
    // and key phrases stay.
    for (const char* part : c.saysAll)
        EXPECT_TRUE(source.guideMissing.contains(QString::fromUtf8(part))) << source.guideMissing.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files);
}

// The cases pair each header with its file present or missing. A guide is expected only when both
// recordings are found: with the instrumental missing, song.mp3 plays and the vocals, though
// there, are not offered. Where letter case differs, the path expected is spelled as on disk:
// "SONG [INSTR].mp3" in the header gives "song [instr].MP3".
INSTANTIATE_TEST_SUITE_P(
    UltraStarSongs, SongSourceGuide,
    ::testing::Values(GuideCase{"BothFound",
                                "#MP3:song.mp3\n#VOCALS:song [vocals].mp3\n#INSTRUMENTAL:song [instr].mp3\n",
                                {"song.mp3", "song [vocals].mp3", "song [instr].mp3"},
                                "song [instr].mp3",
                                "song [vocals].mp3",
                                {}},
                      GuideCase{"BothFoundInAFolderWithoutTheMixNamed",
                                "#VOCALS:stems/voice.ogg\n#INSTRUMENTAL:stems/band.ogg\n",
                                {"stems/voice.ogg", "stems/band.ogg"},
                                "stems/band.ogg",
                                "stems/voice.ogg",
                                {}},
                      GuideCase{"LetterCaseIgnored",
                                "#AUDIO:Song.MP3\n#VOCALS:Song [Vocals].MP3\n#INSTRUMENTAL:SONG [INSTR].mp3\n",
                                {"song.mp3", "song [vocals].mp3", "song [instr].MP3"},
                                "song [instr].MP3",
                                "song [vocals].mp3",
                                {}},
                      GuideCase{"VocalsMissing",
                                "#MP3:song.mp3\n#VOCALS:song [vocals].mp3\n#INSTRUMENTAL:song [instr].mp3\n",
                                {"song.mp3", "song [instr].mp3"},
                                "song [instr].mp3",
                                "",
                                {"song [vocals].mp3", "was not found", "the instrumental plays alone"}},
                      GuideCase{"InstrumentalMissingPlaysTheMix",
                                "#MP3:song.mp3\n#VOCALS:song [vocals].mp3\n#INSTRUMENTAL:song [instr].mp3\n",
                                {"song.mp3", "song [vocals].mp3"},
                                "song.mp3",
                                "",
                                {"song [instr].mp3", "was not found", "song.mp3 plays"}},
                      GuideCase{"BothMissing",
                                "#MP3:song.mp3\n#VOCALS:song [vocals].mp3\n#INSTRUMENTAL:song [instr].mp3\n",
                                {"song.mp3"},
                                "song.mp3",
                                "",
                                {"Neither", "song [instr].mp3", "song [vocals].mp3"}},
                      GuideCase{"OnlyVocalsNamedPlaysThemWithoutOtherAudio",
                                "#VOCALS:song [vocals].mp3\n",
                                {"song [vocals].mp3"},
                                "song [vocals].mp3",
                                "",
                                {"names no #INSTRUMENTAL"}},
                      GuideCase{"OnlyInstrumentalNamed",
                                "#MP3:song.mp3\n#INSTRUMENTAL:song [instr].mp3\n",
                                {"song.mp3", "song [instr].mp3"},
                                "song [instr].mp3",
                                "",
                                {"names no #VOCALS"}},
                      GuideCase{"AudioOnly", "#AUDIO:song.ogg\n", {"song.ogg"}, "song.ogg", "", {}}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace syllabeat::player
