#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QStyleOptionViewItem>

#include "ui/syllable_list_delegate.h"

namespace syllabeat::ui {
namespace {

TEST(SyllableEntryLayout, TabsGoToTabStops) {
    const QFont font = QApplication::font();
    const SyllableEntryLayout layout(QStringLiteral("la\t\t100 ms"), font);
    ASSERT_GT(layout.tabStop(), layout.xOf(2));  // "la" ends before the first stop
    EXPECT_DOUBLE_EQ(layout.xOf(3), layout.tabStop());
    EXPECT_DOUBLE_EQ(layout.xOf(4), 2 * layout.tabStop());
    EXPECT_TRUE(layout.bars().isEmpty());
}

TEST(SyllableEntryLayout, EachCrAndLfIsABarWhereTheCharacterStands) {
    const QFont font = QApplication::font();
    const SyllableEntryLayout layout(QStringLiteral("lo\r\n\t\t950 ms"), font);
    ASSERT_EQ(layout.bars().size(), 2);
    EXPECT_GE(layout.bars()[0].left(), layout.xOf(2));
    EXPECT_LE(layout.bars()[0].right(), layout.xOf(3));
    EXPECT_GE(layout.bars()[1].left(), layout.xOf(3));
    EXPECT_LE(layout.bars()[1].right(), layout.xOf(4));
    EXPECT_GT(layout.bars()[0].height(), 4);
    // The line break does not end the line: the time still follows at the second stop.
    EXPECT_DOUBLE_EQ(layout.xOf(6), 2 * layout.tabStop());
}

TEST(SyllableEntryLayout, TheTwoBarsAtTheEndOfALineStandApart) {
    const SyllableEntryLayout layout(QStringLiteral("world\r\n"), QApplication::font());
    ASSERT_EQ(layout.bars().size(), 2);
    EXPECT_GE(layout.bars()[0].width(), 2);
    EXPECT_GE(layout.bars()[1].width(), 2);
    EXPECT_GT(layout.bars()[1].left(), layout.bars()[0].right());
    EXPECT_GT(layout.width(), layout.xOf(5));  // the bars count in the entry's width
}

// Counts dark pixels of a list showing one entry, in the columns of the entry's characters
// [from, to).
int darkPixelsIn(const QString& entry, int from, int to) {
    QListWidget list;
    list.setItemDelegate(new SyllableListDelegate(&list));
    list.resize(300, 60);
    list.addItem(entry);
    QImage image(list.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    list.render(&image);
    const QRect itemRect = list.visualItemRect(list.item(0)).translated(list.viewport()->pos());
    const SyllableEntryLayout layout(entry, list.font());
    const int left = itemRect.left() + 2 + static_cast<int>(layout.xOf(from));
    const int right = itemRect.left() + 2 + static_cast<int>(layout.xOf(to));
    int dark = 0;
    for (int y = itemRect.top(); y <= itemRect.bottom(); ++y) {
        for (int x = left; x < right; ++x) dark += qGray(image.pixel(x, y)) < 80 ? 1 : 0;
    }
    return dark;
}

TEST(SyllableListDelegate, PaintsBarsForALineBreakAndKeepsTheStoredString) {
    // One bar where the CR stands and one where the LF stands.
    EXPECT_GT(darkPixelsIn(QStringLiteral("ab\r\n"), 2, 3), 10);
    EXPECT_GT(darkPixelsIn(QStringLiteral("ab\r\n"), 3, 4), 10);
    EXPECT_GT(darkPixelsIn(QStringLiteral("ab\n\t\t5 ms"), 2, 3), 10);
    EXPECT_EQ(darkPixelsIn(QStringLiteral("ab  "), 2, 4), 0);

    QListWidget list;
    list.setItemDelegate(new SyllableListDelegate(&list));
    list.addItem(QStringLiteral("world\r\n\t\t800 ms"));
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("world\r\n\t\t800 ms"));

    // The line break does not make the entry taller: it stays on one line, like one without.
    list.addItem(QStringLiteral("world\t\t800 ms"));
    QStyleOptionViewItem option;
    option.initFrom(&list);
    const QAbstractItemDelegate& delegate = *list.itemDelegate();
    const QSize withBreak = delegate.sizeHint(option, list.model()->index(0, 0));
    const QSize without = delegate.sizeHint(option, list.model()->index(1, 0));
    EXPECT_EQ(withBreak.height(), without.height());
    EXPECT_LE(withBreak.height(), QFontMetrics(list.font()).height() + 4);
}

}  // namespace
}  // namespace syllabeat::ui
