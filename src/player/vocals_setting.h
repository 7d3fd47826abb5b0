#pragma once
// The vocals slider's setting, kept in the user's settings between runs, and what the slider
// says of it.

#include <QString>

namespace syllabeat::player {

// The per cent last chosen (the whole voice when none was, or the stored value is not one).
int storedVocals();
void storeVocals(int percent);

// Said in place of the value while a mono song plays: it has no centre to lower.
inline const QString kMonoVocals = QStringLiteral("This song is mono: its voice cannot be lowered.");

}  // namespace syllabeat::player
