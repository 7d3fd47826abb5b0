#include "fonts.h"

#include <QStringList>

namespace syllabeat::ui {

void installFontSubstitutes() {
    // Liberation Sans has Arial's metrics; DejaVu Sans is the closest shape to the old
    // bitmap sans-serif and to Trebuchet that every Debian desktop has.
    const QStringList liberationFirst{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList dejaVuFirst{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), liberationFirst);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), dejaVuFirst);
    QFont::insertSubstitutions(QStringLiteral("Trebuchet MS"), dejaVuFirst);
}

QFont designFont(const QString& family, qreal pointSize, bool bold, bool italic) {
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace syllabeat::ui
