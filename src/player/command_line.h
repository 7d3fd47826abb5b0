#pragma once
// What the program was started with: the file name (its arguments as one text) and the
// key, speed and vocals asked for.

#include <QString>
#include <QStringList>
#include <optional>

namespace syllabeat::player {

// Set at start in place of the sliders' defaults; the values lie in the sliders' ranges.
struct StartSettings {
    std::optional<int> keySemitones;
    std::optional<int> speedTenths;  // the speed slider's value
    std::optional<int> vocalsPercent = std::nullopt;
};

// The arguments after the program's own name, joined by single spaces; when the text starts
// with a double quote, its first and last characters are removed (a lone double quote gives
// an empty name).
QString commandLineFileName(const QStringList& argumentsAfterProgram);

}  // namespace syllabeat::player
