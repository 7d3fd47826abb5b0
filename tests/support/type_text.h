#pragma once
// Types text of any script into a widget as a keyboard layout or an input method delivers
// it: one key press and release per character, carrying the character (QTest::keyClicks
// takes Latin-1 only). A character beyond the Basic Multilingual Plane is one key event.

#include <QString>
#include <QTest>
#include <QWidget>

namespace syllabeat::testing {

inline void typeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        const QString character = text.mid(i, pair ? 2 : 1);
        if (pair) ++i;
        for (const QTest::KeyAction action : {QTest::Press, QTest::Release}) {
            QTest::sendKeyEvent(action, widget, Qt::Key_unknown, character, Qt::NoModifier);
        }
    }
}

}  // namespace syllabeat::testing
