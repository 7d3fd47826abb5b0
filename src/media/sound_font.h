#pragma once
// Where Debian puts its General MIDI sound fonts.

#include <QString>
#include <QStringList>

namespace syllabeat::media {

// The places looked at, best first (the larger FluidR3 where installed, then the default
// link, then TimGM6mb).
QStringList defaultSoundFontCandidates();

// The first candidate that is a readable file; empty when there is none.
QString findSoundFont(const QStringList& candidates);

// The package that brings one.
inline constexpr const char* kSoundFontPackage = "timgm6mb-soundfont";

}  // namespace syllabeat::media
