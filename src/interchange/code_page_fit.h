#pragma once
// A song folded into Windows-1252 for a lyrics file that is to stay 8-bit (the tool's
// --fit-code-page): compatibility forms (a full-width "！", typographic spaces, ligatures, a
// letter and its combining accent) become what the code page holds. Only a song that then
// fits is folded; any other keeps every character and is written as UTF-8.

#include "interchange/song.h"

namespace syllabeat::interchange {

// When every text of the song (header, syllables, text times) fits Windows-1252 after
// folding, folds them all and adds to the song's warnings one line for each kind of
// replacement; else changes no text and adds a warning naming the first character that kept
// the song from fitting. Returns whether the song now fits.
bool fitCodePage(Song& song);

}  // namespace syllabeat::interchange
