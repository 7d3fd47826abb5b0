/*
 * Pins how a path or a name turns into a format, and which formats can be read or written. The
 * three tests need no fixture and share no state, so each can run alone.
 */
#include <gtest/gtest.h>

#include "interchange/format.h"

namespace syllabeat::interchange {
namespace {

TEST(Format, FromExtensionWithoutRegardToCase) {
    // A dot counts only inside the last path component and not at its start, so a dotted folder or
    // a bare ".lrc" gives Unknown, as an empty path does.
    const std::pair<const char*, Format> cases[] = {
        {"/a/song.LRC", Format::Lrc},  {"song.txt", Format::UltraStar},
        {"x.kar", Format::Midi},       {"x.Mid", Format::Midi},
        {"x.midi", Format::Midi},      {"x.ass", Format::Ass},
        {"x.json", Format::Json},      {"demo.sbt", Format::Sbt},
        {"demo.mp3", Format::Unknown}, {"/dir.lrc/name", Format::Unknown},
        {".lrc", Format::Unknown},     {"", Format::Unknown},
    };
    for (const auto& [path, format] : cases) {
        EXPECT_EQ(formatFromExtension(path), format) << path;
    }
}

TEST(Format, FromNameAndBack) {
    for (const Format format :
         {Format::Sbt, Format::Lrc, Format::EnhancedLrc, Format::UltraStar, Format::Midi, Format::Ass, Format::Json}) {
        EXPECT_EQ(formatFromName(formatName(format)), format) << formatName(format);
    }
    EXPECT_EQ(formatFromName("Enhanced-LRC"), Format::EnhancedLrc);
    EXPECT_EQ(formatFromName("kar"), Format::Midi);
    EXPECT_EQ(formatFromName("srt"), Format::Unknown);
}

TEST(Format, WhatImportsAndWhatExports) {
    EXPECT_TRUE(canImport(Format::Midi));
    EXPECT_FALSE(canExport(Format::Midi));
    EXPECT_FALSE(canImport(Format::Ass));
    EXPECT_TRUE(canExport(Format::Ass));
    EXPECT_TRUE(canImport(Format::Sbt));
    // Lyrics files are written through writeSongAsLyricsFile instead, so Sbt counts as import
    // only.
    EXPECT_FALSE(canExport(Format::Sbt));
}

}  // namespace
}  // namespace syllabeat::interchange
