#pragma once
// How the syllable box turns keys into syllables: Space ends a syllable and a word, "-" a
// syllable inside a word, Enter a syllable, a word and a line.

#include <QList>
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

// A piece of an input method's commit string: the text the box takes, then the syllable key
// that follows it (Other for the last piece, which no key follows).
struct CommitStep {
    QString text;
    SyllableKey key = SyllableKey::Other;
    bool operator==(const CommitStep&) const = default;
};

// A commit string cut where it holds the characters of the syllable keys (" ", "-", a line
// break: CR LF, CR or LF), so it ends syllables as the same characters typed would. One step
// when it holds none.
QList<CommitStep> commitSteps(const QString& commit);

}  // namespace syllabeat::editor
