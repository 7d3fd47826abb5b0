// Where the lyrics box stands while a song plays: the rule on rows alone, then the real box
// following a long song line by line.
#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <set>
#include <string>
#include <vector>

#include "ui/lyrics_box.h"
#include "ui/lyrics_follow.h"

namespace syllabeat::ui {
namespace {

std::vector<double> evenRows(int rows, double height) {
    std::vector<double> tops;
    for (int r = 0; r <= rows; ++r) tops.push_back(r * height);
    return tops;
}

TEST(FollowTopRow, PutsTheLineInTheUpperThirdAndKeepsTheNextInView) {
    // Rows of 20 px in a view 300 px high: the upper third ends at 100, a sixth is 50.
    const std::vector<double> rows = evenRows(100, 20);
    struct Case {
        const char* name;
        std::vector<double> tops;
        LineRows current;
        std::optional<LineRows> next;
        double view;
        int topRow;
    };
    const Case cases[] = {
        {"the first line stays at the top", rows, {0, 1}, LineRows{1, 1}, 300, 0},
        {"an early line cannot go lower than it is", rows, {1, 1}, LineRows{2, 1}, 300, 0},
        {"a line further down rises to a sixth", rows, {10, 1}, LineRows{11, 1}, 300, 8},
        {"a wrapped line ends within the third", rows, {10, 3}, LineRows{13, 1}, 300, 8},
        {"a line taller than a third goes to the top", rows, {10, 6}, LineRows{16, 1}, 300, 10},
        {"a tall next line pulls the view down", rows, {10, 1}, LineRows{11, 13}, 300, 9},
        {"never past the current line's top", rows, {10, 1}, LineRows{11, 30}, 300, 10},
        {"the last lines rise too", rows, {98, 1}, LineRows{99, 1}, 300, 96},
        {"the very last line has no next", rows, {99, 1}, std::nullopt, 300, 97},
        {"rows of other heights", {0, 20, 30, 70, 90, 110, 130}, {5, 1}, LineRows{3, 1}, 150, 4},
        {"a view lower than a row", rows, {10, 1}, LineRows{11, 1}, 15, 10},
        {"no text", {0}, {0, 1}, std::nullopt, 300, 0},
        {"no view", rows, {10, 1}, LineRows{11, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(followTopRow(c.tops, c.current, c.next, c.view), c.topRow);
    }
}

// Drives every animation by hand, so a scroll's frames come when the test says.
class SteppedAnimations : public QAnimationDriver {
public:
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }
    qint64 elapsed() const override { return m_ms; }
    void step(int ms) {
        QCoreApplication::processEvents();  // an animation's timers start from a posted call
        m_ms += ms;
        advance();
    }

private:
    qint64 m_ms = 0;
};

class FollowingBox : public ::testing::Test {
protected:
    LyricsBox box;
    SteppedAnimations animations;
    std::string text;
    std::vector<long> lineOffsets;

    void SetUp() override {
        // 200 lines; every ninth is long enough to wrap over several rows.
        for (int k = 0; k < 200; ++k) {
            lineOffsets.push_back(static_cast<long>(text.size()));
            text += "Line " + std::to_string(k) + " la la";
            if (k % 9 == 4) text += " and on and on we sing, the words run long, far past the box's edge";
            text += "\r\n";
        }
        box.resize(400, 300);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.setLyricsText(text);
    }

    // Settles the scroll frame by frame, as a display would show it.
    int settle() {
        int frames = 0;
        while (box.scrolling() && frames < 100) {
            animations.step(16);
            ++frames;
        }
        return frames;
    }

    // The line's rectangle in the box's view, from its first to its last character.
    QRect lineRect(int k) const {
        const QTextBlock block = box.document()->findBlockByNumber(k);
        QTextCursor first(block);
        QTextCursor last(block);
        last.movePosition(QTextCursor::EndOfBlock);
        return box.cursorRect(first).united(box.cursorRect(last));
    }
};

TEST_F(FollowingBox, EachNewLineSitsInTheUpperThirdWithTheNextInView) {
    // As the full-screen box (no frame) and as the player's (a frame).
    for (const QFrame::Shape shape : {QFrame::NoFrame, QFrame::StyledPanel}) {
        SCOPED_TRACE(shape == QFrame::NoFrame ? "no frame" : "frame");
        box.setFrameShape(shape);
        box.setLyricsText(text);
        const int view = box.contentsRect().height();  // what the box shows of its viewport
        for (int k = 0; k < 200; ++k) {
            SCOPED_TRACE("line " + std::to_string(k));
            box.setSelectionStart(lineOffsets[static_cast<std::size_t>(k)]);
            box.setSelectionLength(4);
            settle();
            ASSERT_FALSE(box.scrolling());
            const QRect current = lineRect(k);
            EXPECT_GE(current.top(), 0);
            EXPECT_LE(current.bottom(), view / 3);
            if (k + 1 < 200) {
                const QRect next = lineRect(k + 1);
                EXPECT_GE(next.top(), current.bottom());
                EXPECT_LT(next.bottom(), view);
            }
        }
    }
}

TEST_F(FollowingBox, AFramedBoxStepsByWholeRowsAndLeavesItsFrameUncovered) {
    box.setFrameShape(QFrame::StyledPanel);
    ASSERT_GT(box.frameWidth(), 0);
    box.setSelectionStart(lineOffsets[30]);
    settle();
    box.setSelectionStart(lineOffsets[32]);
    int row = box.verticalScrollBar()->value();
    const int from = row;
    while (box.scrolling()) {
        animations.step(16);
        EXPECT_EQ(box.viewport()->y(), box.contentsRect().y());
        EXPECT_EQ(box.viewport()->height(), box.contentsRect().height());
        EXPECT_LE(box.verticalScrollBar()->value() - row, 1);  // a row at a time
        row = box.verticalScrollBar()->value();
    }
    EXPECT_GE(row - from, 3);
}

TEST_F(FollowingBox, ScrollsInSmallStepsAndAMoveWithinTheLineScrollsNothing) {
    box.setFrameShape(QFrame::NoFrame);  // as full screen shows it
    box.setSelectionStart(lineOffsets[30]);
    settle();
    // Where a line is drawn: its place in the view, less the part of a row scrolled.
    const auto drawnTop = [this](int k) { return lineRect(k).top() + box.viewport()->y(); };
    box.setSelectionStart(lineOffsets[32]);  // past a line that wraps: three rows up
    const int from = drawnTop(32);
    std::vector<int> tops{from};
    while (box.scrolling() && tops.size() < 100) {
        animations.step(16);
        tops.push_back(drawnTop(32));
        // The view is drawn down to the box's lower edge in every frame.
        EXPECT_GE(box.viewport()->geometry().bottom(), box.contentsRect().bottom());
    }
    ASSERT_GE(tops.size(), 8u);
    const int distance = from - tops.back();
    EXPECT_GE(distance, 3 * 12);
    for (std::size_t i = 1; i < tops.size(); ++i) {
        EXPECT_LE(tops[i], tops[i - 1]);                 // always up, never back
        EXPECT_LE(tops[i - 1] - tops[i], distance / 4);  // no frame jumps far
    }
    EXPECT_GT(std::set<int>(tops.begin(), tops.end()).size(), 6u);
    EXPECT_EQ(box.viewport()->y(), box.contentsRect().y());  // at rest on a whole row

    const int value = box.verticalScrollBar()->value();
    box.setSelectionStart(lineOffsets[32] + 5);  // the next syllable of the same line
    EXPECT_FALSE(box.scrolling());
    EXPECT_EQ(box.verticalScrollBar()->value(), value);

    // Reading on with the keyboard, the view is the box's own again, so the caret is kept in it.
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.viewport()->y(), box.contentsRect().y());
    EXPECT_EQ(box.viewport()->height(), box.contentsRect().height());
}

}  // namespace
}  // namespace syllabeat::ui
