// The sung colouring of the lyrics box, on its real pixels: sung text in the sung colour, the
// current syllable split at its fraction, only the changed strip repainted, the selection
// untouched.
#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <string>
#include <vector>

#include "event_count.h"
#include "ui/lyrics_box.h"
#include "ui/singer_colours.h"
#include "ui/sung_colouring.h"

namespace syllabeat::ui {
namespace {

const QColor kCream(255, 255, 220);

// Ink in a pixel: the sung colour's red cast, or the grey of black text.
enum class Ink { None, Sung, Text };

Ink inkOf(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    if (r > 235 && g > 235) return Ink::None;  // the background and its near shades
    if (r - g > 60 && r - b > 40) return Ink::Sung;
    if (std::abs(r - g) < 24 && g - b < 60 && r < 200) return Ink::Text;
    return Ink::None;
}

struct InkCount {
    int sung = 0;
    int text = 0;
};

InkCount countInk(const QImage& image, const QRect& rect) {
    InkCount count;
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const Ink ink = inkOf(image.pixel(x, y));
            if (ink == Ink::Sung) ++count.sung;
            if (ink == Ink::Text) ++count.text;
        }
    }
    return count;
}

class SungColouringTest : public ::testing::Test {
protected:
    LyricsBox box;
    std::string text;

    void show(const std::string& lyrics, int width = 600) {
        text = lyrics;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(40);
        box.setFont(font);
        box.setBackgroundColor(kCream);
        box.resize(width, 300);
        box.setLyricsText(text);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        // A box just shown lays its text out at its width and paints it whole once; what a
        // test then watches is only what the sung colour repaints.
        QCoreApplication::processEvents();
    }
    // Shown with the focus, so that the selection is drawn.
    void showFocused(const std::string& lyrics) {
        show(lyrics);
        box.activateWindow();
        box.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    }
    long offsetOf(const std::string& syllable) const { return static_cast<long>(text.find(syllable)); }
    // The rectangle of the characters [from, to) of one line, in the box's own coordinates.
    QRect charsRect(long from, long to) const {
        QTextCursor cursor(box.document());
        cursor.setPosition(box.documentPosition(from));
        const QRect left = box.cursorRect(cursor);
        cursor.setPosition(box.documentPosition(to));
        const QRect right = box.cursorRect(cursor);
        const QPoint corner = box.viewport()->mapTo(&box, QPoint(0, 0));
        return QRect(left.left() + 2, left.top(), right.left() - left.left() - 4, left.height()).translated(corner);
    }
    QImage picture() { return box.grab().toImage(); }
};

TEST_F(SungColouringTest, SungTextTakesTheSungColourAndTheCurrentSyllableSplitsAtItsFraction) {
    show("aaaa bbbb cccc");
    const long b = offsetOf("bbbb");
    box.setSung({b, 5, 0.5});
    const QImage image = picture();
    const QRect bRect = charsRect(b, b + 4);
    // "bbbb " is sung to half its width with the space: the split lies a little right of
    // the middle of the four letters.
    const int split = bRect.left() - 2 + static_cast<int>(0.5 * (charsRect(b, b + 5).width() + 4));
    const InkCount before = countInk(image, charsRect(0, 4));
    const InkCount leftPart =
        countInk(image, QRect(bRect.left(), bRect.top(), split - 2 - bRect.left(), bRect.height()));
    const InkCount rightPart =
        countInk(image, QRect(split + 2, bRect.top(), bRect.right() - split - 2, bRect.height()));
    const InkCount after = countInk(image, charsRect(b + 5, b + 9));
    EXPECT_GT(before.sung, 50);
    EXPECT_EQ(before.text, 0);
    EXPECT_GT(leftPart.sung, 30);
    EXPECT_EQ(leftPart.text, 0);
    EXPECT_GT(rightPart.text, 30);
    EXPECT_EQ(rightPart.sung, 0);
    EXPECT_GT(after.text, 50);
    EXPECT_EQ(after.sung, 0);
}

TEST_F(SungColouringTest, ASyllableOverTwoLinesFillsItsFirstLineThenTheNext) {
    // "xxxx\r\nyyyy" is one syllable on two lines of equal width: three quarters of it fill
    // the first line and half the second.
    show("xxxx\r\nyyyy zz");
    const long y = offsetOf("yyyy");
    box.setSung({0, 10, 0.75});
    const QImage image = picture();
    const QRect first = charsRect(0, 4);
    const QRect second = charsRect(y, y + 4);
    ASSERT_GT(second.top(), first.top());
    const int middle = second.left() + second.width() / 2;
    EXPECT_EQ(countInk(image, first).text, 0);
    EXPECT_GT(countInk(image, first).sung, 50);
    const InkCount secondLeft =
        countInk(image, QRect(second.left(), second.top(), middle - 4 - second.left(), second.height()));
    const InkCount secondRight =
        countInk(image, QRect(middle + 4, second.top(), second.right() - middle - 4, second.height()));
    EXPECT_GT(secondLeft.sung, 20);
    EXPECT_EQ(secondLeft.text, 0);
    EXPECT_GT(secondRight.text, 20);
    EXPECT_EQ(secondRight.sung, 0);
    EXPECT_EQ(countInk(image, charsRect(y + 5, y + 7)).sung, 0);
}

TEST_F(SungColouringTest, RepaintsOnlyTheStripThatChanges) {
    show("aaaa bbbb cccc\r\ndddd eeee");
    testing::EventCount watch(QEvent::Paint);
    box.viewport()->installEventFilter(&watch);
    const long b = offsetOf("bbbb");
    const double width = charsRect(b, b + 5).width() + 4;
    struct Case {
        const char* name;
        LyricsBox::Sung sung;
        double widestPixels;  // of the repainted strip
    };
    const Case cases[] = {
        // From nothing sung: "aaaa " and a fifth of "bbbb ", with the document's margin.
        {"a fifth of the second syllable", {b, 5, 0.2}, 1.2 * width + 8},
        {"a tenth more", {b, 5, 0.3}, 0.1 * width + 2},
        {"the same again", {b, 5, 0.3}, -1},
        {"the next syllable begins", {b + 5, 5, 0.05}, 0.7 * width + 0.05 * width + 4},
    };
    int paints = watch.count;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watch.lastPaint = QRegion();
        box.setSung(c.sung);
        QCoreApplication::processEvents();
        if (c.widestPixels < 0) {
            EXPECT_EQ(watch.count, paints);  // nothing changed, nothing painted
            continue;
        }
        ASSERT_GT(watch.count, paints);
        paints = watch.count;
        const QRect repainted = watch.lastPaint.boundingRect();
        EXPECT_LE(repainted.width(), c.widestPixels);
        EXPECT_LE(repainted.height(), charsRect(0, 4).height() + 2);  // one line
    }
    // A jump back to the start repaints everything that was sung, and no more.
    box.setSung({0, 0, 0.0});
    QCoreApplication::processEvents();
    EXPECT_LE(watch.lastPaint.boundingRect().right(), charsRect(b + 5, b + 6).right() + 4);
}

TEST_F(SungColouringTest, TheSelectionStaysAndItsSungPartReadsOnIt) {
    showFocused("aaaa bbbb cccc");
    const long b = offsetOf("bbbb");
    box.setSelectionStart(b);
    box.setSelectionLength(5);
    box.setSung({b, 5, 0.5});
    EXPECT_EQ(box.selectionStart(), b);
    EXPECT_EQ(box.selectionLength(), 5);
    EXPECT_EQ(box.textCursor().selectedText(), QStringLiteral("bbbb "));
    // On the selection's dark background the sung half is the light sung colour, the rest
    // the selection's own text colour.
    const QImage image = picture();
    const QRect bRect = charsRect(b, b + 4);
    const QColor light = box.sungColours().light;
    const QColor highlighted = box.palette().color(QPalette::Active, QPalette::HighlightedText);
    const auto near = [](QRgb pixel, const QColor& c) {
        return std::abs(qRed(pixel) - c.red()) + std::abs(qGreen(pixel) - c.green()) +
                   std::abs(qBlue(pixel) - c.blue()) <
               40;
    };
    int lightLeft = 0, highlightedLeft = 0, lightRight = 0, highlightedRight = 0;
    for (int yy = bRect.top(); yy <= bRect.bottom(); ++yy) {
        for (int x = bRect.left(); x <= bRect.left() + bRect.width() / 3; ++x) {
            lightLeft += near(image.pixel(x, yy), light);
            highlightedLeft += near(image.pixel(x, yy), highlighted);
        }
        for (int x = bRect.right() - bRect.width() / 4; x <= bRect.right(); ++x) {
            lightRight += near(image.pixel(x, yy), light);
            highlightedRight += near(image.pixel(x, yy), highlighted);
        }
    }
    EXPECT_GT(lightLeft, 20);
    EXPECT_EQ(highlightedLeft, 0);
    EXPECT_GT(highlightedRight, 20);
    EXPECT_EQ(lightRight, 0);
}

TEST_F(SungColouringTest, StripByStripGivesThePixelsOfAWholePaint) {
    // Each change paints one strip of one line in a single pass; what the screen shows at
    // the end must be what the box paints when it paints everything, selection included.
    showFocused("aaaa bbbb cccc\r\ndddd eeee");
    const long b = offsetOf("bbbb");
    box.setSelectionStart(b);
    box.setSelectionLength(5);
    const auto onScreen = [this] { return box.screen()->grabWindow(box.winId()).toImage(); };
    for (int step = 1; step <= 10; ++step) {
        box.setSung({b, 5, step / 10.0});
        QCoreApplication::processEvents();
    }
    box.setSung({b + 5, 6, 0.35});  // "cccc\r\n", on to the next syllable
    QCoreApplication::processEvents();
    const QImage strips = onScreen();
    box.viewport()->repaint();
    const QImage whole = onScreen();
    ASSERT_EQ(strips.size(), whole.size());
    ASSERT_FALSE(whole.isNull());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) differing += strips.pixel(x, y) != whole.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(countInk(whole, charsRect(0, 4)).sung, 50);  // the picture is the coloured one
}

TEST_F(SungColouringTest, ASecondSingersStripsGiveThePixelsOfAWholePaintInTheirColours) {
    // The strips are copied from pictures of the block; the second singer's must carry that
    // singer's colours as the whole paint does.
    showFocused("aaaa bbbb\r\ncccc dddd eeee");
    const long c = offsetOf("cccc");
    const long d = offsetOf("dddd");
    box.setSingers({{0, c, 1}, {c, static_cast<long>(text.size()) - c, 2}});
    QCoreApplication::processEvents();
    box.setSelectionStart(d);
    box.setSelectionLength(5);
    const auto onScreen = [this] { return box.screen()->grabWindow(box.winId()).toImage(); };
    for (int step = 1; step <= 10; ++step) {
        box.setSung({d, 5, step / 10.0});
        QCoreApplication::processEvents();
    }
    box.setSung({d + 5, 4, 0.35});  // on to "eeee"
    QCoreApplication::processEvents();
    EXPECT_GT(box.sungPictureDrawings(), 0);  // the strips were copied from pictures
    const QImage strips = onScreen();
    box.viewport()->repaint();
    const QImage whole = onScreen();
    ASSERT_EQ(strips.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) differing += strips.pixel(x, y) != whole.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
    // "cccc" sung in the second singer's sung colour, "eeee"'s last letters still in their
    // blue; the first singer's line in the box's own sung colour.
    const SingerLook second = secondSingerLook();
    const auto near = [&](const QRect& rect, const QColor& colour) {
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb p = whole.pixel(x, y);
                n += std::abs(qRed(p) - colour.red()) + std::abs(qGreen(p) - colour.green()) +
                         std::abs(qBlue(p) - colour.blue()) <
                     40;
            }
        }
        return n;
    };
    EXPECT_GT(near(charsRect(c, c + 4), second.sung.text), 50);
    EXPECT_EQ(near(charsRect(c, c + 4), second.text), 0);
    EXPECT_GT(near(charsRect(d + 7, d + 9), second.text), 20);
    EXPECT_GT(near(charsRect(0, 4), box.sungColours().text), 50);
    EXPECT_EQ(near(charsRect(0, 4), second.sung.text), 0);
}

TEST_F(SungColouringTest, StripsFollowTheFocusGoingAndComing) {
    // Without the focus the selection is drawn as plain text, with it on the highlight: the
    // sung strips drawn after the focus goes, and after it comes back, show which.
    showFocused("aaaa bbbb cccc\r\ndddd eeee");
    const long b = offsetOf("bbbb");
    box.setSelectionStart(b);
    box.setSelectionLength(5);
    const QColor highlight = box.palette().color(QPalette::Active, QPalette::Highlight);
    const QRect bRect = charsRect(b, b + 4);
    // Highlight pixels in the syllable's first `share` of width.
    const auto highlighted = [&](double share) {
        const QImage image = box.screen()->grabWindow(box.winId()).toImage();
        int count = 0;
        for (int y = bRect.top(); y <= bRect.bottom(); ++y) {
            for (int x = bRect.left(); x < bRect.left() + static_cast<int>(share * bRect.width()); ++x) {
                const QRgb p = image.pixel(x, y);
                count += std::abs(qRed(p) - highlight.red()) + std::abs(qGreen(p) - highlight.green()) +
                             std::abs(qBlue(p) - highlight.blue()) <
                         30;
            }
        }
        return count;
    };
    const auto fill = [&](int from, int to) {
        for (int step = from; step <= to; ++step) {
            box.setSung({b, 5, step / 10.0});
            QCoreApplication::processEvents();
        }
    };
    fill(1, 3);
    ASSERT_GT(highlighted(0.3), 20);
    box.clearFocus();
    QCoreApplication::processEvents();
    fill(4, 6);
    EXPECT_EQ(highlighted(0.55), 0) << "without the focus";
    box.setFocus();
    QCoreApplication::processEvents();
    fill(7, 9);
    EXPECT_GT(highlighted(0.85), 20) << "with the focus again";
}

TEST_F(SungColouringTest, AStripIsCopiedFromPicturesDrawnOnceASyllable) {
    showFocused("aaaa bbbb cccc\r\ndddd eeee");
    const auto fill = [this](long start, long length) {
        box.setSelectionStart(start);
        box.setSelectionLength(length);
        QCoreApplication::processEvents();
        for (int step = 1; step <= 10; ++step) {
            box.setSung({start, length, step / 10.0});
            QCoreApplication::processEvents();
        }
    };
    const long b = offsetOf("bbbb");
    fill(b, 5);
    const long long afterOne = box.sungPictureDrawings();
    EXPECT_GE(afterOne, 1);
    fill(b + 5, 6);  // the next syllable moves the selection: drawn again, once
    EXPECT_EQ(box.sungPictureDrawings(), afterOne + 1);
    // Another font draws the block another way.
    QFont font = box.font();
    font.setPixelSize(30);
    box.setFont(font);
    QCoreApplication::processEvents();
    box.setSung({b + 5, 6, 0.5});
    QCoreApplication::processEvents();
    box.setSung({b + 5, 6, 0.6});
    QCoreApplication::processEvents();
    EXPECT_EQ(box.sungPictureDrawings(), afterOne + 2);
}

TEST_F(SungColouringTest, NewTextStartsUnsung) {
    show("aaaa bbbb");
    box.setSung({5, 4, 0.5});
    box.setLyricsText("cccc dddd");
    EXPECT_EQ(box.sung().start, 0);
    EXPECT_EQ(box.sung().fraction, 0.0);
    EXPECT_EQ(countInk(picture(), charsRect(0, 4)).sung, 0);
}

// The rectangle of the characters [from, to) of one run of one direction, whichever way it
// reads, in the box's own coordinates.
QRect runRect(const LyricsBox& box, long from, long to) {
    QTextCursor cursor(box.document());
    cursor.setPosition(box.documentPosition(from));
    const QRect a = box.cursorRect(cursor);
    cursor.setPosition(box.documentPosition(to));
    const QRect b = box.cursorRect(cursor);
    const QPoint corner = box.viewport()->mapTo(&box, QPoint(0, 0));
    const int left = std::min(a.left(), b.left());
    const int right = std::max(a.left(), b.left());
    return QRect(left + 2, a.top(), right - left - 4, a.height()).translated(corner);
}

QRect leftPart(const QRect& r, double share) {
    return QRect(r.left(), r.top(), static_cast<int>(share * r.width()), r.height());
}
QRect rightPart(const QRect& r, double share) {
    const int width = static_cast<int>(share * r.width());
    return QRect(r.right() + 1 - width, r.top(), width, r.height());
}

TEST_F(SungColouringTest, AHebrewSyllableFillsFromItsRight) {
    show("שלום עולם");
    const long second = offsetOf("עולם");
    box.setSung({second, 8, 0.3});
    const QImage image = picture();
    const QRect first = runRect(box, 0, 8);
    const QRect word = runRect(box, second, second + 8);
    ASSERT_LT(word.right(), first.left());  // the second word is on the left
    EXPECT_GT(countInk(image, first).sung, 50);
    EXPECT_EQ(countInk(image, first).text, 0);
    const InkCount right = countInk(image, rightPart(word, 0.2));
    const InkCount left = countInk(image, leftPart(word, 0.6));
    EXPECT_GT(right.sung, 20);
    EXPECT_EQ(right.text, 0);
    EXPECT_GT(left.text, 30);
    EXPECT_EQ(left.sung, 0);
}

TEST_F(SungColouringTest, ALatinWordInAHebrewLineIsColouredInReadingOrder) {
    // Read right to left: "שלום", then "abc" (drawn left to right between the two Hebrew
    // words), then "עולם". Half of "abc " is sung: "a" and most of "b".
    show("שלום abc עולם");
    const long abc = offsetOf("abc");
    const long last = offsetOf("עולם");
    box.setSung({abc, 4, 0.5});
    const QImage image = picture();
    const QRect first = runRect(box, 0, 8);
    const QRect lastWord = runRect(box, last, last + 8);
    EXPECT_GT(countInk(image, first).sung, 50);
    EXPECT_EQ(countInk(image, first).text, 0);
    EXPECT_GT(countInk(image, lastWord).text, 50);
    EXPECT_EQ(countInk(image, lastWord).sung, 0);
    // "abc" lies between the two words: its ink columns, left to right.
    std::vector<int> columns;
    for (int x = lastWord.right() + 3; x < first.left() - 3; ++x) {
        if (countInk(image, QRect(x, first.top(), 1, first.height())).sung +
                countInk(image, QRect(x, first.top(), 1, first.height())).text >
            0)
            columns.push_back(x);
    }
    ASSERT_GT(columns.size(), 30u);
    const int third = static_cast<int>(columns.size() / 3);
    const QRect a(columns.front(), first.top(), columns[third] - columns.front(), first.height());
    const QRect c(columns[2 * third], first.top(), columns.back() - columns[2 * third] + 1, first.height());
    EXPECT_GT(countInk(image, a).sung, 20);
    EXPECT_EQ(countInk(image, a).text, 0);
    EXPECT_GT(countInk(image, c).text, 20);
    EXPECT_EQ(countInk(image, c).sung, 0);
}

TEST_F(SungColouringTest, NoColumnOfAClusterIsSplitBetweenTwoColours) {
    // An accent drawn over its letter, and Hebrew points over theirs: wherever the wipe edge
    // is, each pixel column of the letter and its marks takes one colour.
    struct Case {
        const char* name;
        std::string text;
        std::string syllable;
    };
    const Case cases[] = {
        {"e and a combining acute", "xx e\u0301te yy", "e\u0301te"},
        {"Hebrew with points", "xx שָׁלוֹם yy", "שָׁלוֹם"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.text);
        const long from = offsetOf(c.syllable);
        const long to = from + static_cast<long>(c.syllable.size());
        const QRect word = runRect(box, from, to).adjusted(-2, 0, 2, 0);
        int splitColumns = 0;
        int sungColumns = 0;
        for (double fraction = 0.0; fraction <= 1.0; fraction += 0.04) {
            box.setSung({from, to - from, fraction});
            const QImage image = picture();
            for (int x = word.left(); x <= word.right(); ++x) {
                const InkCount column = countInk(image, QRect(x, word.top(), 1, word.height()));
                if (column.sung > 0 && column.text > 0) ++splitColumns;
                if (column.sung > 0) ++sungColumns;
            }
        }
        EXPECT_EQ(splitColumns, 0);
        EXPECT_GT(sungColumns, 100);
    }
}

// A plain text view that says where it shows its blocks.
class PlainView : public QPlainTextEdit {
public:
    VisibleBlocks visible() const {
        const QTextBlock first = firstVisibleBlock();
        return {first, blockBoundingGeometry(first).translated(contentOffset()).topLeft(), viewport()->rect()};
    }
};

TEST(SungChange, IsWhatTheTwoSungAreasDoNotShare) {
    // Centred lines that wrap, scrolled so that the first lines are out of view: while one
    // syllable fills, only its own lines are looked at, and the pixels must be the same.
    PlainView view;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    view.setFont(font);
    view.resize(260, 150);
    QTextOption option = view.document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    view.document()->setDefaultTextOption(option);
    view.setPlainText(QStringLiteral("one two three\nfour fivesixseveneight nine\nten eleven twelve\nthirteen"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.verticalScrollBar()->setValue(1);
    QCoreApplication::processEvents();
    const VisibleBlocks visible = view.visible();
    ASSERT_GT(visible.first.blockNumber(), 0);
    const int four = view.document()->find(QStringLiteral("four")).selectionStart();
    const int ten = view.document()->find(QStringLiteral("ten")).selectionStart();
    const int thirteen = view.document()->find(QStringLiteral("thirteen")).selectionStart();
    struct Case {
        const char* name;
        SungSpan before;
        SungSpan after;
    };
    const Case cases[] = {
        {"a fill within a line", {four, four + 5, 0.1}, {four, four + 5, 0.6}},
        {"a syllable over two wrapped lines", {four + 5, four + 24, 0.2}, {four + 5, four + 24, 1.0}},
        {"the fill goes back", {ten, ten + 4, 0.8}, {ten, ten + 4, 0.3}},
        {"to the next syllable", {ten, ten + 4, 1.0}, {ten + 4, ten + 11, 0.1}},
        {"a jump back over lines", {ten + 4, ten + 11, 0.5}, {four, four + 5, 0.0}},
        {"a syllable below the view", {thirteen, thirteen + 8, 0.1}, {thirteen, thirteen + 8, 0.7}},
        {"a syllable above the view", {0, 3, 0.1}, {0, 3, 0.9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRegion expected = sungArea(visible, c.before) ^ sungArea(visible, c.after);
        EXPECT_EQ(sungChange(visible, c.before, c.after), expected);
    }
    EXPECT_FALSE(sungChange(visible, cases[0].before, cases[0].after).isEmpty());
    EXPECT_FALSE(sungChange(visible, cases[1].before, cases[1].after).isEmpty());
}

TEST(SungChange, IsWhatTheTwoSungAreasDoNotShareOnLinesOfBothDirections) {
    PlainView view;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    view.setFont(font);
    view.resize(320, 150);
    QTextOption option = view.document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    view.document()->setDefaultTextOption(option);
    view.setPlainText(QStringLiteral("שלום abc עולם\nעוד שורה ארוכה מאוד שנשברת לשתיים"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const VisibleBlocks visible = view.visible();
    const int abc = view.document()->find(QStringLiteral("abc")).selectionStart();
    const int world = view.document()->find(QStringLiteral("עולם")).selectionStart();
    const int more = view.document()->find(QStringLiteral("עוד")).selectionStart();
    const int end = view.document()->characterCount() - 1;
    struct Case {
        const char* name;
        SungSpan before;
        SungSpan after;
    };
    const Case cases[] = {
        {"a fill within a Hebrew word", {0, 5, 0.1}, {0, 5, 0.6}},
        {"a fill within the Latin word", {abc, abc + 4, 0.2}, {abc, abc + 4, 0.7}},
        {"from the Latin word to Hebrew", {abc, abc + 4, 1.0}, {world, world + 4, 0.3}},
        {"a syllable over two wrapped lines", {more, end, 0.3}, {more, end, 0.8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRegion expected = sungArea(visible, c.before) ^ sungArea(visible, c.after);
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(sungChange(visible, c.before, c.after), expected);
    }
}

TEST(ContrastRatio, IsThatOfTheLuminances) {
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(contrastRatio(kCream, kCream), 1.0, 1e-9);
}

}  // namespace
}  // namespace syllabeat::ui
