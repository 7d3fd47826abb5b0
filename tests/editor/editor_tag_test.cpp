#include <gtest/gtest.h>

#include "editor/editor_tag.h"

namespace syllabeat::editor {
namespace {

struct TagCase {
    const char* fileBox;
    const char* tag;
    bool neutral;
    const char* fileBoxAfter;
};

TEST(ApplyTag, NamesTheAudioFileOrTicksTheNeutralBox) {
    const TagCase cases[] = {
        {"/s/song.sbt", "WAV", false, "/s/song.wav"},
        {"/s/song.sbt", "MP3", false, "/s/song.mp3"},
        {"/s/song.wav", "MP3", false, "/s/song.mp3"},
        {"/s/song.sbt", "MID", false, "/s/song.mid"},
        {"/s/song.sbt", "wma", false, "/s/song.wma"},
        {"/s/song.sbt", "SBT", true, "/s/song.sbt"},
        {"/s/song.sbt", "sbt", true, "/s/song.sbt"},
        {"/s/song.mp3", "sBt", true, "/s/song.mp3"},
        // A two-letter extension: one dot, not two.
        {"/s/demo.au", ".AU", false, "/s/demo.au"},
        {"/s/demosbt", ".AU", false, "/s/demo.au"},
        // An empty or cut-off file has no whole tag: the box keeps naming the audio file.
        {"/s/song.mp3", "", false, "/s/song.mp3"},
        {"/s/song.mp3", "MP", false, "/s/song.mp3"},
        // Non-ASCII names keep their characters.
        {"/s/ch\xC3\xA9ri.sbt", "MP3", false, "/s/ch\xC3\xA9ri.mp3"},
    };
    for (const TagCase& c : cases) {
        const TagEffect effect = applyTag(QString::fromUtf8(c.fileBox), c.tag);
        EXPECT_EQ(effect.neutral, c.neutral) << c.fileBox << " " << c.tag;
        EXPECT_EQ(effect.fileBox, QString::fromUtf8(c.fileBoxAfter)) << c.fileBox << " " << c.tag;
    }
}

}  // namespace
}  // namespace syllabeat::editor
