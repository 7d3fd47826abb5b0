#include "syllable_split.h"

#include <QChar>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace syllabeat::editor {
namespace {

enum class Kind {
    Unspaced,   // a syllable of its own
    SmallKana,  // joins the kana before it
    Spaced,     // joins a run of its kind
    Opening,    // joins the syllable after it
    Trailing,   // joins the syllable before it
    Space,      // joins the syllable before it and ends a run
};

constexpr char32_t kLongVowelMark = 0x30FC;
constexpr char32_t kHalfwidthLongVowelMark = 0xFF70;

bool isSmallKana(char32_t c) {
    static constexpr char32_t kSmall[] = {
        0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3083, 0x3085, 0x3087, 0x308E,  // ぁぃぅぇぉゃゅょゎ
        0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30EE,  // ァィゥェォャュョヮ
        0xFF67, 0xFF68, 0xFF69, 0xFF6A, 0xFF6B, 0xFF6C, 0xFF6D, 0xFF6E,          // ｧｨｩｪｫｬｭｮ
    };
    return std::find(std::begin(kSmall), std::end(kSmall), c) != std::end(kSmall) || (c >= 0x31F0 && c <= 0x31FF);
}

bool isUnspacedScript(char32_t c) {
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana: return true;
    default: return c == kLongVowelMark || c == kHalfwidthLongVowelMark;
    }
}

Kind kindOf(const QString& cluster) {
    const char32_t c = cluster.toUcs4().value(0);
    if (isUnspacedScript(c)) return isSmallKana(c) ? Kind::SmallKana : Kind::Unspaced;
    if (QChar::isLetterOrNumber(c) || QChar::isMark(c)) return Kind::Spaced;
    switch (QChar::category(c)) {
    case QChar::Punctuation_Open:
    case QChar::Punctuation_InitialQuote: return Kind::Opening;
    default: break;
    }
    return QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control ? Kind::Space : Kind::Trailing;
}

QStringList clustersOf(const QString& text) {
    QStringList clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        clusters.append(text.mid(start, end - start));
        start = end;
    }
    return clusters;
}

}  // namespace

QStringList syllablesOf(const QString& text) {
    const QStringList clusters = clustersOf(text);
    const bool unspaced = std::any_of(clusters.begin(), clusters.end(), [](const QString& cluster) {
        const Kind kind = kindOf(cluster);
        return kind == Kind::Unspaced || kind == Kind::SmallKana;
    });
    if (!unspaced) return {text};

    QStringList syllables;
    QString lead;  // opening brackets, and whatever came before the first syllable
    // What the last syllable may still take: a small kana after a kana, more of a run.
    enum class Open { Nothing, Kana, Run } open = Open::Nothing;
    const auto begin = [&](const QString& cluster, Open now) {
        syllables.append(lead + cluster);
        lead.clear();
        open = now;
    };
    for (const QString& cluster : clusters) {
        switch (kindOf(cluster)) {
        case Kind::Unspaced: begin(cluster, Open::Kana); break;
        case Kind::SmallKana:
            if (open == Open::Kana && lead.isEmpty()) {
                syllables.last() += cluster;
                open = Open::Nothing;
            } else {
                begin(cluster, Open::Nothing);
            }
            break;
        case Kind::Spaced:
            if (open == Open::Run && lead.isEmpty())
                syllables.last() += cluster;
            else
                begin(cluster, Open::Run);
            break;
        case Kind::Opening: lead += cluster; break;
        case Kind::Trailing:
        case Kind::Space:
            if (!lead.isEmpty() || syllables.isEmpty()) {
                lead += cluster;
                break;
            }
            syllables.last() += cluster;
            // "don't" and "1,000" stay one run; a space or punctuation after a kana ends it.
            if (kindOf(cluster) == Kind::Space || open == Open::Kana) open = Open::Nothing;
            break;
        }
    }
    if (!lead.isEmpty()) {
        if (syllables.isEmpty())
            syllables.append(lead);
        else
            syllables.last() += lead;
    }
    return syllables;
}

}  // namespace syllabeat::editor
