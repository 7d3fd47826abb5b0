// The lyrics box selects by offsets into the 8-bit lyrics text, whatever line breaks precede.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <string>
#include <vector>

#include "lyrics/code_page.h"
#include "ui/lyrics_box.h"

namespace syllabeat::ui {
namespace {

TEST(LyricsOffsetTable, ACrLfPairTakesOnePositionLoneCrAndLfOneEach) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> positions;
    };
    const std::vector<Case> cases = {
        {"empty", "", {0}},
        {"no breaks", "abc", {0, 1, 2, 3}},
        {"cr lf", "ab\r\ncd", {0, 1, 2, 2, 3, 4, 5}},
        {"lone cr and lone lf", "a\rb\nc", {0, 1, 2, 3, 4, 5}},
        {"lf cr is two breaks", "a\n\rb", {0, 1, 2, 3, 4}},
        {"cr cr lf", "\r\r\n", {0, 1, 1, 2}},
        {"trailing cr", "a\r", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lyricsOffsetTable(c.text), c.positions);
    }
}

class LyricsBoxTest : public ::testing::Test {
protected:
    LyricsBox box;
    QString selected() const {
        return box.textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
};

TEST_F(LyricsBoxTest, SelectsASyllableAfterManyLineBreaksExactly) {
    // Every kind of break before the syllable: an off-by-one per break would show here.
    const std::string text = "one\r\ntwo\r\nthree\rfour\nfive\r\n\r\nsix ty\r\n";
    box.setLyricsText(text);
    struct Case {
        std::string syllable;
        QString shown;  // as the document gives it back (breaks as LF)
    };
    const Case cases[] = {{"two\r\n", "two\n"}, {"four\n", "four\n"}, {"six ", "six "},
                          {"ty\r\n", "ty\n"},   {"one\r\n", "one\n"}, {"\r\n", "\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.syllable);
        const long offset = static_cast<long>(text.rfind(c.syllable));
        box.setSelectionStart(offset);
        box.setSelectionLength(static_cast<long>(c.syllable.size()));
        EXPECT_EQ(selected(), c.shown);
        EXPECT_EQ(box.selectionStart(), offset);
    }
}

TEST_F(LyricsBoxTest, DocumentCountsEveryCharacterAsTheTableDoes) {
    // Every character of the code page (its bytes as UTF-8), line ends, other scripts and a
    // character beyond the Basic Multilingual Plane, which the document holds as two QChars.
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    all = lyrics::toUtf8(all) + "\r\n\r\r\n\n";
    all.push_back('\0');
    const std::size_t cyrillic = all.size();
    all += "\xD0\x9C\xD0\xB8\xD1\x80 ";  // "Мир "
    const std::size_t emoji = all.size();
    all += "\xF0\x9F\x8E\xA4";  // 🎤
    const std::size_t chinese = all.size();
    all += "\xE4\xBD\x9C\xE6\x9B\xB2";  // "作曲"
    box.setLyricsText(all);
    EXPECT_EQ(box.document()->characterCount() - 1, box.documentPosition(box.lyricsLength()));
    EXPECT_EQ(box.lyricsText(), all);  // kept as given, never read back from the document

    const struct {
        std::size_t start;
        std::size_t length;
        QString shown;
    } cases[] = {
        {0x7F, 3, QString(QChar(0x20AC))},  // after the bytes 01..7F, the euro sign's three
        {cyrillic, 6, QStringLiteral("Мир")}, {emoji, 4, QString::fromUtf8("\xF0\x9F\x8E\xA4")},
        {chinese, 3, QStringLiteral("作")},   {chinese + 3, 3, QStringLiteral("曲")},
    };
    for (const auto& c : cases) {
        box.setSelectionStart(static_cast<long>(c.start));
        box.setSelectionLength(static_cast<long>(c.length));
        EXPECT_EQ(selected(), c.shown) << c.start;
    }
}

TEST_F(LyricsBoxTest, StartAloneLeavesACaretAndOffsetsBeyondTheEndStayAtTheEnd) {
    box.setLyricsText("abc\r\ndef");
    box.setSelectionStart(1);
    EXPECT_FALSE(box.textCursor().hasSelection());
    EXPECT_EQ(box.textCursor().position(), 1);
    box.setSelectionStart(40);
    box.setSelectionLength(7);
    EXPECT_FALSE(box.textCursor().hasSelection());
    EXPECT_EQ(box.textCursor().position(), 7);  // "abc", the break, "def"
    box.setSelectionStart(6);
    box.setSelectionLength(99);
    EXPECT_EQ(selected(), QStringLiteral("ef"));
}

TEST_F(LyricsBoxTest, NewTextPutsTheCaretAtTheStart) {
    box.setLyricsText("abcdef");
    box.setSelectionStart(2);
    box.setSelectionLength(3);
    box.setLyricsText("xy");
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectionLength(), 0);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("xy"));
    box.clearLyrics();
    EXPECT_TRUE(box.toPlainText().isEmpty());
}

TEST_F(LyricsBoxTest, ShowsItsSelectionOnlyWithTheFocus) {
    const QColor cream(255, 255, 220);
    box.setBackgroundColor(cream);
    const QPalette p = box.palette();
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Base), cream);
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight), cream);
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::HighlightedText), p.color(QPalette::Inactive, QPalette::Text));
    EXPECT_NE(p.color(QPalette::Active, QPalette::Highlight), cream);
    EXPECT_TRUE(box.isReadOnly());
}

TEST_F(LyricsBoxTest, CentredLinesWrapBetweenWordsAndSelectTheSameText) {
    box.setCentredLines(true);
    box.resize(200, 300);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // A short line, a line too long for the box, and breaks of each kind between them.
    const std::string text =
        "la li\r\nsing along with all the words of this long line, on and on, to the very end of the song\r\r\nend";
    box.setLyricsText(text);
    const int width = box.viewport()->width();
    int wrappedRows = 0;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        box.document()->documentLayout()->blockBoundingRect(block);  // laid out when first needed
        const QTextLayout* layout = block.layout();
        const QString shown = block.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            SCOPED_TRACE(shown.toStdString() + " row " + std::to_string(i));
            const QTextLine row = layout->lineAt(i);
            const QRectF rect = row.naturalTextRect();
            EXPECT_NEAR(rect.center().x(), width / 2.0, 3.0);
            if (i + 1 < layout->lineCount()) {
                ++wrappedRows;
                EXPECT_EQ(shown.at(row.textStart() + row.textLength() - 1), QLatin1Char(' '));
            }
        }
    }
    EXPECT_GE(wrappedRows, 2);
    const long at = static_cast<long>(text.rfind("end"));
    box.setSelectionStart(at);
    box.setSelectionLength(3);
    EXPECT_EQ(selected(), QStringLiteral("end"));
}

TEST_F(LyricsBoxTest, DrawsNoCaretAndShowsTheScrollBarOnlyUnderTheMouse) {
    QApplication::setCursorFlashTime(0);  // a caret, were one drawn, would stay on
    std::string text = "\r\n";            // the caret on an empty line, nothing else near it
    for (int i = 0; i < 40; ++i) text += "la la\r\n";
    box.resize(200, 120);
    box.setLyricsText(text);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.setFocus();
    box.setSelectionStart(0);
    const QRect caret = box.cursorRect();
    const QImage shot = box.viewport()->grab(QRect(caret.x() - 4, caret.y(), 10, caret.height())).toImage();
    const QColor base = box.palette().color(QPalette::Active, QPalette::Base);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) ASSERT_EQ(shot.pixelColor(x, y), base) << x << ", " << y;
    }
    // A screen reader user still reads through the text with the keyboard.
    QTest::keyClick(&box, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(box.textCursor().hasSelection());

    // The window system says where the mouse is; the box follows what it is told.
    const auto send = [this](QEvent::Type type) {
        if (type == QEvent::Enter) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), box.mapToGlobal(QPointF(5, 5)));
            QApplication::sendEvent(&box, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&box, &leave);
        }
        return box.verticalScrollBar()->isVisible();
    };
    EXPECT_FALSE(send(QEvent::Leave));
    EXPECT_TRUE(send(QEvent::Enter));
    EXPECT_FALSE(send(QEvent::Leave));
    QApplication::setCursorFlashTime(1000);
}

TEST_F(LyricsBoxTest, APointerRestingOverTheBoxHidesWithItsScrollBarUntilItMoves) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "la la la la la\r\n";
    box.resize(200, 120);
    box.setLyricsText(text);
    box.setPointerRestMs(40);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    auto* bar = box.findChild<QScrollBar*>(QStringLiteral("floatingScrollBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(box.scrollBar(), bar);
    const auto shape = [this] { return box.viewport()->cursor().shape(); };
    const int textWidth = box.viewport()->width();

    // Through the window system: the pointer comes in and moves, with no button pressed.
    QTest::mouseMove(box.viewport(), QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 1000)) << "the pointer never came";
    EXPECT_EQ(shape(), Qt::ArrowCursor);
    // It floats over the text: the text keeps its width, and so its wrapping and place.
    EXPECT_EQ(box.viewport()->width(), textWidth);
    EXPECT_EQ(bar->geometry().right(), box.contentsRect().right());
    EXPECT_EQ(bar->maximum(), box.verticalScrollBar()->maximum());
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);  // a click on it leaves the selection shown
    bar->setValue(5);
    EXPECT_EQ(box.verticalScrollBar()->value(), 5);  // dragging it scrolls the text
    box.verticalScrollBar()->setValue(2);
    EXPECT_EQ(bar->value(), 2);  // and it follows the text's own scrolls
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.pointerHidden(); }, 2000));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(shape(), Qt::BlankCursor);

    QTest::mouseMove(box.viewport(), QPoint(30, 40));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box.pointerHidden(); }, 1000)) << "a move did not bring it back";
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(shape(), Qt::ArrowCursor);

    // Dragging the bar is not resting.
    bar->setSliderDown(true);
    QTest::qWait(150);
    EXPECT_FALSE(box.pointerHidden());
    EXPECT_TRUE(bar->isVisible());
    bar->setSliderDown(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.pointerHidden(); }, 2000));

    // Without a rest time the bar stays while the mouse is over the box, however still.
    box.setPointerRestMs(0);
    EXPECT_FALSE(box.pointerHidden());
    EXPECT_EQ(shape(), Qt::ArrowCursor);
    QTest::mouseMove(box.viewport(), QPoint(40, 50));
    QTest::qWait(150);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(box.pointerHidden());

    // A text with nothing to scroll to shows no bar.
    box.setLyricsText("la la\r\n");
    QTest::mouseMove(box.viewport(), QPoint(50, 50));
    QTest::qWait(50);
    EXPECT_FALSE(bar->isVisible());
}

std::vector<std::pair<int, int>> g_selections;
std::vector<int> g_cursors;
void recordAccessibility(QAccessibleEvent* event) {
    EXPECT_NE(event->accessibleInterface(), nullptr);
    if (event->type() == QAccessible::TextSelectionChanged) {
        auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
        g_selections.emplace_back(e->selectionStart(), e->selectionEnd());
    } else if (event->type() == QAccessible::TextCaretMoved) {
        g_cursors.push_back(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
    }
}

TEST_F(LyricsBoxTest, ReportsEachSelectionToTheAccessibilityFramework) {
    box.setLyricsText("la\r\nli lo");
    g_selections.clear();
    g_cursors.clear();
    const AccessibilityUpdate previous = setAccessibilityUpdate(recordAccessibility);
    QSignalSpy spy(&box, &LyricsBox::selectionSet);
    box.setSelectionStart(4);
    box.setSelectionLength(3);
    setAccessibilityUpdate(previous);
    // In document positions: the CR LF is one.
    EXPECT_EQ(g_selections, (std::vector<std::pair<int, int>>{{3, 3}, {3, 6}}));
    EXPECT_EQ(g_cursors, (std::vector<int>{3, 6}));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toLongLong(), 4);
    EXPECT_EQ(spy.at(1).at(1).toLongLong(), 3);
}

TEST_F(LyricsBoxTest, TellsAssistiveTechnologyTheTextAndPlacesOfHebrewAndAccents) {
    // Read right to left: "שלום", a space, then "abc é" drawn left to right on its left, the
    // "é" an "e" with a combining acute.
    const std::string text = "שלום abc e\u0301";
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    box.setFont(font);
    box.resize(500, 120);
    box.setLyricsText(text);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* textInterface = accessible->textInterface();
    ASSERT_NE(textInterface, nullptr);
    const QString song = QString::fromUtf8(text);
    ASSERT_EQ(textInterface->characterCount(), song.size());
    EXPECT_EQ(textInterface->text(0, textInterface->characterCount()), song);
    const auto rectOf = [&](const QString& part, int index = 0) {
        return textInterface->characterRect(static_cast<int>(song.indexOf(part)) + index);
    };
    // Each Hebrew letter left of the one before it.
    for (int i = 0; i + 1 < 4; ++i) {
        SCOPED_TRACE(i);
        const QRect letter = textInterface->characterRect(i);
        const QRect next = textInterface->characterRect(i + 1);
        EXPECT_GT(letter.width(), 4);
        EXPECT_LE(next.right(), letter.left());
    }
    // "abc" left of "שלום" and in its own order, each letter where only it is.
    const QRect a = rectOf(QStringLiteral("abc"));
    const QRect b = rectOf(QStringLiteral("abc"), 1);
    const QRect c = rectOf(QStringLiteral("abc"), 2);
    EXPECT_GT(a.width(), 4);
    EXPECT_LE(a.right(), b.left());
    EXPECT_LE(b.right(), c.left());
    // The accent is shown with its letter, where "e" is, between "abc" and "שלום".
    const QRect e = rectOf(QStringLiteral("e\u0301"));
    const QRect accent = rectOf(QStringLiteral("e\u0301"), 1);
    EXPECT_GT(e.width(), 4);
    EXPECT_EQ(accent, e);
    EXPECT_GE(e.left(), c.right());
    EXPECT_LE(e.right(), textInterface->characterRect(3).left());
    // A point in the middle of "b" is "b".
    EXPECT_EQ(textInterface->offsetAtPoint(b.center()), song.indexOf(QStringLiteral("abc")) + 1);
}

TEST_F(LyricsBoxTest, TellsAssistiveTechnologyWhereEachCharacterIsShown) {
    // Two paragraphs, the second wrapped into rows, in a box that shows a few rows and is
    // scrolled: each character's place is where the box draws it, in screen coordinates.
    const std::string text = "first line\r\nsing along with all the words of this long line to the end\r\nlast";
    box.resize(160, 90);
    box.move(40, 30);
    box.setLyricsText(text);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* textInterface = accessible->textInterface();
    ASSERT_NE(textInterface, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Value), box.toPlainText());
    EXPECT_TRUE(accessible->state().readOnly);
    EXPECT_TRUE(accessible->state().multiLine);
    const auto shownAt = [&](int position) {
        QTextCursor cursor(box.document());
        cursor.setPosition(position);
        const QRect caret = box.cursorRect(cursor);
        return QRect(box.viewport()->mapToGlobal(caret.topLeft()), caret.size());
    };
    const QString shown = box.toPlainText();
    const int wrappedRow = box.document()->findBlockByNumber(1).position() +
                           box.document()->findBlockByNumber(1).layout()->lineAt(1).textStart();
    struct Case {
        const char* name;
        int position;
    };
    const Case cases[] = {
        {"first row", static_cast<int>(shown.indexOf(QLatin1String("line")))},
        {"second paragraph", static_cast<int>(shown.indexOf(QLatin1String("sing")))},
        {"its second row", wrappedRow + 1},
    };
    for (const int scrolledRows : {0, 1}) {
        box.verticalScrollBar()->setValue(scrolledRows);
        int previousTop = -1000000;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", scrolled by " << scrolledRows);
            const QRect rect = textInterface->characterRect(c.position);
            const QRect caret = shownAt(c.position);
            EXPECT_EQ(rect.top(), caret.top());
            EXPECT_EQ(rect.height(), caret.height());
            EXPECT_NEAR(rect.left(), caret.left(), 1);
            EXPECT_GT(rect.width(), 0);
            EXPECT_GT(rect.top(), previousTop);  // each row below the one before
            previousTop = rect.top();
            // The character under a point, none where the box does not show one.
            const bool inView = box.viewport()->rect().contains(box.viewport()->mapFromGlobal(rect.center()));
            EXPECT_EQ(textInterface->offsetAtPoint(rect.center()), inView ? c.position : -1);
        }
    }
    // Read by rows as the box shows them.
    int start = 0, end = 0;
    const QString row = textInterface->textAtOffset(wrappedRow + 1, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, wrappedRow);
    EXPECT_EQ(end - start, box.document()->findBlockByNumber(1).layout()->lineAt(1).textLength());
    EXPECT_EQ(row, shown.mid(start, end - start));
    EXPECT_EQ(textInterface->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QStringLiteral("first line\n"));
}

}  // namespace
}  // namespace syllabeat::ui
