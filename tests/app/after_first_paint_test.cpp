// The song library waits for the player's first picture: the step runs once, after the
// window's first paint, never before it.
#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <QWidget>

#include "after_first_paint.h"

namespace {

class PaintCount final : public QWidget {
public:
    int paints = 0;
    int paintsWhenStepRan = -1;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(AfterFirstPaint, TheStepRunsOnceAfterTheFirstPaint) {
    PaintCount window;
    int runs = 0;
    syllabeat::app::afterFirstPaint(window, [&] {
        ++runs;
        window.paintsWhenStepRan = window.paints;
    });
    window.resize(200, 100);
    window.show();
    EXPECT_EQ(runs, 0);  // shown, not yet painted
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 5000));
    EXPECT_GE(window.paintsWhenStepRan, 1);
    window.update();
    QTest::qWait(50);
    window.repaint();
    EXPECT_EQ(runs, 1);
}

TEST(AfterFirstPaint, AWindowGoneBeforeItPaintedRunsNothing) {
    int runs = 0;
    {
        QWidget window;
        syllabeat::app::afterFirstPaint(window, [&] { ++runs; });
        window.show();
    }
    QTest::qWait(50);
    EXPECT_EQ(runs, 0);
}

}  // namespace
