#include "refused_character.h"

#include <QChar>

#include "ui/code_page_text.h"

namespace syllabeat::editor {

std::optional<QString> refusedCharacter(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // One character: a QChar, or a surrogate pair; a lone surrogate is no character.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        if (pair) ++i;
        if (ui::storedText(character)) continue;
        const QString code =
            QStringLiteral("U+%1").arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0')).toUpper();
        if (!QChar::isPrint(codePoint) || QChar::isSurrogate(codePoint)) return code;
        return QLatin1Char('"') + character + QStringLiteral("\" (") + code + QLatin1Char(')');
    }
    return std::nullopt;
}

}  // namespace syllabeat::editor
