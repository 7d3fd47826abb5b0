#include "syllable_keys.h"

#include <QKeyEvent>

namespace syllabeat::editor {

SyllableKey syllableKeyOf(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Space: return SyllableKey::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter: return SyllableKey::Enter;
    default: break;
    }
    // The dash is a typed character, from the main keys or the keypad alike.
    if (event.text() == QLatin1String("-")) return SyllableKey::Dash;
    return SyllableKey::Other;
}

QString syllableFromBox(const QString& boxText) {
    const QLatin1String marker(kLineBreakMarker);
    if (boxText.endsWith(marker, Qt::CaseSensitive)) {
        return boxText.left(boxText.size() - marker.size()) + QStringLiteral("\r\n");
    }
    return boxText;
}

QString suffixFor(SyllableKey key) {
    switch (key) {
    case SyllableKey::Space: return QStringLiteral(" ");
    case SyllableKey::Enter: return QLatin1String(kLineBreakMarker);
    case SyllableKey::Dash:
    case SyllableKey::Other: break;
    }
    return {};
}

}  // namespace syllabeat::editor
