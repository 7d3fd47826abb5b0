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

}  // namespace
}  // namespace syllabeat::editor
