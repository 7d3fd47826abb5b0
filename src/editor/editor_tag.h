#pragma once
// What the editor makes of a lyrics file's tag when it loads one.

#include <QString>

#include <string_view>

namespace syllabeat::editor {

struct TagEffect {
    bool neutral = false;  // tick chkIndep
    QString fileBox;       // what txtFile holds afterwards
    bool operator==(const TagEffect&) const = default;
};

// The neutral tag ("SBT" in any case) ticks the check box and leaves the file box alone.
// Any other tag names the audio file: the file box without its last four characters, ".",
// the tag in lower case (song.sbt with MP3 gives song.mp3). A tag that holds a dot comes
// from a two-letter extension (demo.au has the tag ".AU"): it replaces the last three
// characters of the lyrics file's name, so the name has one dot (demo.au), not two. A tag
// shorter than three characters (an empty or cut-off file) changes nothing.
TagEffect applyTag(const QString& fileBox, std::string_view tagBytes);

}  // namespace syllabeat::editor
