#pragma once
// How the syllable box turns keys into syllables: Space ends a syllable and a word, "-" a
// syllable inside a word, Enter a syllable, a word and a line.

#include <QString>

class QKeyEvent;

namespace syllabeat::editor {

// Typed at the end of a syllable, it stands for the line break that ends it.
inline constexpr char kLineBreakMarker[] = "%0D0A;";

enum class SyllableKey {
    Other,
    Space,  // appends " ", then Add
    Dash,   // Add; the dash itself never reaches the box
    Enter,  // appends the line-break marker, then Add
};

// Shift, Ctrl and Alt are not looked at.
SyllableKey syllableKeyOf(const QKeyEvent& event);

// The box's text as a syllable: a marker at the very end (exactly, case matters) becomes
// CR LF; anywhere else, or in another case, it stays as typed.
QString syllableFromBox(const QString& boxText);

// What a key appends to the box before Add.
QString suffixFor(SyllableKey key);

}  // namespace syllabeat::editor
