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

QList<CommitStep> commitSteps(const QString& commit) {
    QList<CommitStep> steps(1);
    for (qsizetype i = 0; i < commit.size(); ++i) {
        const QChar c = commit.at(i);
        SyllableKey key = SyllableKey::Other;
        if (c == QLatin1Char(' '))
            key = SyllableKey::Space;
        else if (c == QLatin1Char('-'))
            key = SyllableKey::Dash;
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            key = SyllableKey::Enter;
        if (key == SyllableKey::Other) {
            steps.last().text.append(c);
            continue;
        }
        if (c == QLatin1Char('\r') && commit.mid(i + 1, 1) == QLatin1String("\n")) ++i;
        steps.last().key = key;
        steps.append(CommitStep{});
    }
    return steps;
}

}  // namespace syllabeat::editor
