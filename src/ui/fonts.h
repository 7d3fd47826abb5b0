#pragma once
// The windows name the fonts of the platform they were drawn on; these map them to fonts
// a Linux desktop has (fonts-liberation, fonts-dejavu-core).

#include <QFont>
#include <QString>

namespace syllabeat::ui {

// Call once after the QApplication exists; idempotent.
void installFontSubstitutes();

// A font as a window names it: family, size in points, weight and slant.
QFont windowFont(const QString& family, qreal pointSize, bool bold = false, bool italic = false);

}  // namespace syllabeat::ui
