// Import lyrics… of a duet: the editor asks which singer's part to take, or all parts merged
// in time order; Cancel leaves the list as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <memory>

#include "editor/duet_part_dialog.h"
#include "editor_fixture.h"

namespace syllabeat::testing {
namespace {

using lyrics::SlotValue;

struct Record {
    std::string text;
    double timeMs;
};

std::string duetBytes() {
    QFile file(QStringLiteral(SYLLABEAT_FIXTURES "/interchange/ultrastar_duet_shared_line.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

class EditorDuetImport : public ::testing::Test {
protected:
    EditorDuetImport() : window(editor.open(editor.path(QStringLiteral("song.mp3")))) {
        editor.writeFile(QStringLiteral("duet.txt"), duetBytes());
    }

    // Import lyrics… of the duet; `answer` sees the dialog and says whether to press OK.
    void importDuet(std::function<bool(editor::DuetPartDialog&)> answer) {
        // Shared, so that a timer left over by a failing run cannot write to a gone stack.
        const auto asked = std::make_shared<bool>(false);
        QTimer::singleShot(0, [asked, answer = std::move(answer)] {
            auto* dialog = qobject_cast<editor::DuetPartDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            *asked = true;
            const bool ok = answer(*dialog);
            dialog->findChild<QDialogButtonBox*>()
                ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        });
        editor.dialogs.queue(editor.path(QStringLiteral("duet.txt")));
        window.findChild<QAction*>(QStringLiteral("actImportLyrics"))->trigger();
        EXPECT_TRUE(*asked) << "no duet question";
    }

    void expectTable(const std::vector<Record>& records) const {
        ASSERT_EQ(window.lstSylls->count(), static_cast<int>(records.size()));
        for (std::size_t i = 0; i < records.size(); ++i) {
            const int slot = static_cast<int>(i) + 1;
            EXPECT_EQ(editor.textOf(slot), records[i].text) << slot;
            EXPECT_EQ(editor.timeOf(slot), SlotValue::fromNumber(records[i].timeMs)) << slot;
        }
    }

    EditorFixture editor;
    editor::EditorWindow& window;
};

TEST_F(EditorDuetImport, AsksWhichPartWithTheFirstChosen) {
    importDuet([](editor::DuetPartDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import duet"));
        EXPECT_NE(dialog.findChild<QLabel*>()->text().indexOf(QStringLiteral("duet.txt is a duet")), -1);
        QStringList choices;
        for (const QRadioButton* b : dialog.findChildren<QRadioButton*>()) choices << b->text();
        EXPECT_EQ(choices, (QStringList{QStringLiteral("Part &1"), QStringLiteral("Part &2"),
                                        QStringLiteral("&All parts, merged in time order")}));
        EXPECT_TRUE(dialog.partButtons.front()->isChecked());
        return true;
    });
    expectTable({{"I ", 0}, {"sing\r\n", 100}, {"Both ", 1000}, {"now\r\n", 1100}});
    EXPECT_TRUE(editor.boxes.asked().empty()) << "a part chosen needs no warning";
}

TEST_F(EditorDuetImport, TakesTheSecondSingersPart) {
    importDuet([](editor::DuetPartDialog& dialog) {
        dialog.partButtons[1]->setChecked(true);
        return true;
    });
    expectTable({{"You ", 500}, {"too\r\n", 600}, {"Both ", 1000}, {"now\r\n", 1100}});
}

TEST_F(EditorDuetImport, MergesAllPartsInTimeOrder) {
    importDuet([](editor::DuetPartDialog& dialog) {
        dialog.allParts->setChecked(true);
        return true;
    });
    expectTable({{"I ", 0}, {"sing\r\n", 100}, {"You ", 500}, {"too\r\n", 600}, {"Both ", 1000}, {"now\r\n", 1100}});
}

TEST_F(EditorDuetImport, CancelKeepsTheListAsItWas) {
    window.txtSyll->setText(QStringLiteral("mine"));
    window.cmdAdd->click();
    editor.boxes.clear();
    importDuet([](editor::DuetPartDialog& dialog) {
        dialog.partButtons[1]->setChecked(true);
        return false;
    });
    EXPECT_EQ(editor.entries(), QStringList{QStringLiteral("mine")});
    EXPECT_TRUE(editor.boxes.asked().empty()) << "nothing to replace once cancelled";
}

}  // namespace
}  // namespace syllabeat::testing
