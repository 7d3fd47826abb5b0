// The editor and the edit dialog on a 1280x1024 screen at a scale factor of 2 (640x512
// logical pixels): each fits the screen with room for a title bar, and every control can be
// scrolled into view.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include "editor/syllable_dialog.h"
#include "editor_fixture.h"
#include "ui/screen_fit.h"
#include "ui/waveform_view.h"

namespace syllabeat::testing {
namespace {

// Read when the test main makes the QApplication, which comes after this.
const bool kScaledByTwo = qputenv("QT_SCALE_FACTOR", "2");

void expectFitsWithEveryControlReachable(QWidget& window) {
    ASSERT_TRUE(kScaledByTwo);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(640, 512)) << "not the screen this test is for";
    EXPECT_TRUE(available.contains(window.frameGeometry())) << window.objectName().toStdString();
    // A window manager's title bar and borders must fit as well.
    EXPECT_LE(window.height() + ui::kFrameRoom.height(), available.height()) << window.objectName().toStdString();
    auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("screenFitScroll"));
    QList<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isVisibleTo(&window) &&
            (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QListWidget*>(w) ||
             qobject_cast<QSlider*>(w) || qobject_cast<ui::WaveformView*>(w)))
            controls << w;
    }
    ASSERT_GT(controls.size(), 5);
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        QWidget* shown = scroll ? scroll->viewport() : &window;
        if (scroll) scroll->ensureWidgetVisible(control, 0, 0);
        const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
        const QRect visible(shown->mapTo(&window, QPoint(0, 0)), shown->size());
        EXPECT_TRUE(visible.contains(place))
            << "at " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    }
}

TEST(LargeScaleScreen, TheEditorFitsAndEveryControlCanBeReached) {
    EditorFixture editor;
    editor::EditorWindow& window = editor.open();
    expectFitsWithEveryControlReachable(window);
    // It can be made larger again, up to the size it is laid out for.
    EXPECT_GT(window.maximumHeight(), window.height());
}

TEST(LargeScaleScreen, TheSyllableDialogFitsAndEveryControlCanBeReached) {
    EditorFixture editor;
    editor::EditorWindow& window = editor.open();
    QTest::keyClicks(window.txtSyll, QStringLiteral("la"));
    QTest::keyClick(window.txtSyll, Qt::Key_Return);
    window.lstSylls->setCurrentRow(0);
    editor::SyllableDialog dialog(window);
    dialog.show();
    expectFitsWithEveryControlReachable(dialog);
}

}  // namespace
}  // namespace syllabeat::testing
