#include "refused_character.h"

#include <QChar>
#include <QList>

#include "ui/code_page_text.h"

namespace syllabeat::editor {

std::optional<QString> refusedCharacter(const QString& text) {
    const QList<uint> codePoints = text.toUcs4();
    for (const uint codePoint : codePoints) {
        const auto wide = static_cast<char32_t>(codePoint);
        const QString character = QString::fromUcs4(&wide, 1);
        if (ui::storedText(character)) continue;
        const QString code = QStringLiteral("U+%1").arg(codePoint, 4, 16, QLatin1Char('0')).toUpper();
        if (!QChar::isPrint(codePoint) || QChar::isSurrogate(codePoint)) return code;
        return QLatin1Char('"') + character + QStringLiteral("\" (") + code + QLatin1Char(')');
    }
    return std::nullopt;
}

}  // namespace syllabeat::editor
