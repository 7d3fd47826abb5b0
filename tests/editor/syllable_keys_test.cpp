#include <gtest/gtest.h>

#include <QKeyEvent>

#include "editor/syllable_keys.h"

namespace syllabeat::editor {
namespace {

TEST(SyllableFromBox, TurnsOnlyAnExactMarkerAtTheEndIntoALineBreak) {
    const struct {
        QString box;
        QString syllable;
    } cases[] = {
        {QStringLiteral("world%0D0A;"), QStringLiteral("world\r\n")},
        {QStringLiteral("%0D0A;"), QStringLiteral("\r\n")},
        {QStringLiteral("world%0d0a;"), QStringLiteral("world%0d0a;")},
        {QStringLiteral("wo%0D0A;rld"), QStringLiteral("wo%0D0A;rld")},
        {QStringLiteral("a%0D0A;%0D0A;"), QStringLiteral("a%0D0A;\r\n")},
        {QStringLiteral("%0D0A"), QStringLiteral("%0D0A")},
        {QString(), QString()},
        {QStringLiteral("lo "), QStringLiteral("lo ")},
    };
    for (const auto& c : cases) EXPECT_EQ(syllableFromBox(c.box), c.syllable) << c.box.toStdString();
}

TEST(SyllableKeyOf, ReadsTheKeyWhateverTheModifiers) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        SyllableKey expected;
    } cases[] = {
        {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), SyllableKey::Space},
        {Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "), SyllableKey::Space},
        {Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"), SyllableKey::Dash},
        {Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"), SyllableKey::Dash},
        {Qt::Key_Underscore, Qt::ShiftModifier, QStringLiteral("_"), SyllableKey::Other},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), SyllableKey::Enter},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), SyllableKey::Enter},
        {Qt::Key_Return, Qt::ControlModifier, QString(), SyllableKey::Enter},
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), SyllableKey::Other},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(syllableKeyOf(event), c.expected) << c.key;
    }
}

TEST(CommitSteps, CutsACommitWhereItHoldsTheSyllableKeys) {
    using K = SyllableKey;
    const struct {
        QString commit;
        QList<CommitStep> steps;
    } cases[] = {
        {QStringLiteral("さくら"), {{QStringLiteral("さくら"), K::Other}}},
        {QString(), {{QString(), K::Other}}},
        {QStringLiteral("ab cd"), {{QStringLiteral("ab"), K::Space}, {QStringLiteral("cd"), K::Other}}},
        {QStringLiteral("Hel-lo"), {{QStringLiteral("Hel"), K::Dash}, {QStringLiteral("lo"), K::Other}}},
        {QStringLiteral("夜\r\n空\n"),
         {{QStringLiteral("夜"), K::Enter}, {QStringLiteral("空"), K::Enter}, {QString(), K::Other}}},
        {QStringLiteral("a\rb"), {{QStringLiteral("a"), K::Enter}, {QStringLiteral("b"), K::Other}}},
        // Only the characters the keys type: an ideographic space and a long dash are text.
        {QStringLiteral("あ\u3000い\u2014"), {{QStringLiteral("あ\u3000い\u2014"), K::Other}}},
    };
    for (const auto& c : cases) EXPECT_EQ(commitSteps(c.commit), c.steps) << c.commit.toStdString();
}

}  // namespace
}  // namespace syllabeat::editor
