#include <gtest/gtest.h>

#include <QListWidget>

#include "editor/entry_items.h"

namespace syllabeat::editor {
namespace {

TEST(EntryItems, KeepTheStoredStringAndGiveAScreenReaderWords) {
    const struct {
        QString entry;
        QString spoken;
    } cases[] = {
        {QStringLiteral("Hel\t\t800 ms"), QStringLiteral("Hel, 800 ms")},
        {QStringLiteral("world\r\n\t\t950 ms"), QStringLiteral("world (line end), 950 ms")},
        {QStringLiteral("world\r\n"), QStringLiteral("world (line end)")},
        {QStringLiteral("lo "), QStringLiteral("lo ")},
        {QStringLiteral("x\t1"), QStringLiteral("x, 1")},
    };
    QListWidget list;
    for (const auto& c : cases) appendEntry(list, c.entry);
    ASSERT_EQ(list.count(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < list.count(); ++i) {
        EXPECT_EQ(list.item(i)->text(), cases[i].entry);
        EXPECT_EQ(list.item(i)->data(Qt::AccessibleTextRole).toString(), cases[i].spoken);
    }
    setEntry(*list.item(0), QStringLiteral("Hel\t\t1000 ms"));
    EXPECT_EQ(list.item(0)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("Hel, 1000 ms"));
}

}  // namespace
}  // namespace syllabeat::editor
