#include "list_entry.h"

#include <cmath>

#include "ui/code_page_text.h"

namespace syllabeat::editor {

QString fullEntry(const QString& text, const QString& time) {
    return text + QStringLiteral("\t\t") + time + QStringLiteral(" ms");
}

QString wholeMilliseconds(double timeMs) {
    // 'f' with no decimals writes every digit of a large number, never an exponent.
    const double whole = std::floor(timeMs);
    return QString::number(whole == 0.0 ? 0.0 : whole, 'f', 0);
}

std::optional<QString> loadedTime(const lyrics::SlotValue& time) {
    if (time.isEmpty()) return std::nullopt;
    if (const std::optional<double> number = lyrics::AsNumber(time)) return wholeMilliseconds(*number);
    return ui::shownText(lyrics::AsText(time));
}

QString loadedEntry(const lyrics::SlotValue& text, const lyrics::SlotValue& time) {
    const QString shown = ui::shownText(lyrics::AsText(text));
    const std::optional<QString> timeShown = loadedTime(time);
    return timeShown ? fullEntry(shown, *timeShown) : shown;
}

SplitEntry splitEntry(const QString& entry) {
    const qsizetype tab = entry.indexOf(QLatin1Char('\t'));
    if (tab < 0) return {entry, QString()};
    SplitEntry split{entry.left(tab), QString()};
    for (qsizetype i = tab + 2; i < entry.size(); ++i) {
        const QChar c = entry.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('s') || c == QLatin1Char('m')) continue;
        split.time.append(c);
    }
    return split;
}

}  // namespace syllabeat::editor
