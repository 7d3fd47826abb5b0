#include "fonts.h"

#include <QStringList>

namespace syllabeat::ui {

void installFontSubstitutes() {
    // Liberation Sans has Arial's metrics, so captions sized for a small sans-serif fit;
    // DejaVu Sans is the nearest humanist face to Trebuchet.
    const QStringList liberationFirst{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList dejaVuFirst{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), liberationFirst);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), liberationFirst);
    QFont::insertSubstitutions(QStringLiteral("Trebuchet MS"), dejaVuFirst);
}

QFont windowFont(const QString& family, qreal pointSize, bool bold, bool italic) {
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace syllabeat::ui
