#include "slider_values.h"

namespace syllabeat::player {

namespace {

// A sign on every value but zero: "+2" reads as up, where "2" could be a setting of its own.
QString signedNumber(int value) { return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value); }

}  // namespace

QString offsetText(int milliseconds) { return QStringLiteral("Offset %1 ms").arg(signedNumber(milliseconds)); }

QString speedText(int tenths) { return QStringLiteral("Speed %1.%2\u00d7").arg(tenths / 10).arg(tenths % 10); }

QString keyText(int semitones) { return QStringLiteral("Key %1").arg(signedNumber(semitones)); }

QString vocalsText(int percent) { return QStringLiteral("Vocals %1 %").arg(percent); }

QString guideText(int value) {
    return value == kGuideVocals ? QStringLiteral("Vocal guide") : QStringLiteral("Instrumental");
}

}  // namespace syllabeat::player
