#include "fonts.h"

#include <QStringList>

namespace syllabeat::ui {

void installFontSubstitutes() {
    // Liberation Sans has Arial's metrics, close enough to the old bitmap sans-serif that
    // captions sized for it fit; DejaVu Sans is the nearest humanist face to Trebuchet.
    const QStringList liberationFirst{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList dejaVuFirst{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), liberationFirst);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), liberationFirst);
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
