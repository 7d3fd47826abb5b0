#pragma once
// What a syllable key (Space, -, Enter) makes of the syllable box's text. Chinese and
// Japanese are written without spaces and sung one character or one kana to a note, so a
// line of them pasted or committed by an input method becomes one syllable per character;
// text in scripts written with spaces stays the one syllable it was typed as. (ADD keeps
// the box whole, for the rare syllable of two characters.)
//
// The rule, over grapheme clusters (a kana with a combining dakuten, or a character with a
// variation selector, is one character):
//   - each Han character, hiragana and katakana (and the long-vowel mark) is a syllable;
//   - a small ya, yu, yo, wa or vowel kana joins the kana before it (kya is one sound); the
//     small tsu is a syllable of its own;
//   - a run of letters, digits and marks of other scripts is one syllable ("John", "2024");
//   - punctuation and symbols join the syllable before them (、。！？), spaces and the line
//     break too, so a space still ends a word; opening brackets and quotes join the syllable
//     after them (「);
//   - a text without Han, hiragana or katakana is returned whole, exactly as today's Add.

#include <QString>
#include <QStringList>

namespace syllabeat::editor {

// Never empty: an empty text is one empty syllable.
QStringList syllablesOf(const QString& text);

}  // namespace syllabeat::editor
