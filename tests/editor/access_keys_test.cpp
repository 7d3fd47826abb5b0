// Every access key of the editor window presses its button, and no other, in every state of
// the timing pass, sent as real key events to the control that has the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>

#include "editor_fixture.h"

namespace syllabeat::testing {
namespace {

using editor::PassState;

struct AccessKey {
    Qt::Key key;
    const char* button;
};

struct StateKeys {
    const char* name;
    PassState state;
    std::vector<AccessKey> keys;
};

const char* const kButtons[] = {"cmdBrowse", "cmdAdd",   "cmdDel",  "cmdStart",
                                "cmdCancel", "cmdClear", "cmdNext", "cmdSave"};

const std::vector<AccessKey> kOutsideThePass = {{Qt::Key_A, "cmdAdd"},    {Qt::Key_D, "cmdDel"},
                                                {Qt::Key_R, "cmdClear"},  {Qt::Key_S, "cmdStart"},
                                                {Qt::Key_C, "cmdCancel"}, {Qt::Key_E, "cmdSave"}};

class EditorAccessKeys : public ::testing::TestWithParam<StateKeys> {};

TEST_P(EditorAccessKeys, EachKeyPressesItsButtonOnly) {
    const StateKeys& c = GetParam();
    EditorFixture editor;
    editor::EditorWindow& window = editor.open();
    window.txtFile->setText(QStringLiteral("/songs/song.mp3"));
    for (const char* s : {"one", "two"}) {
        window.txtSyll->setText(QLatin1String(s));
        window.cmdAdd->click();
    }
    if (c.state != PassState::Ready) {
        editor.boxes.queue(ui::MessageAnswer::Ok);
        window.cmdStart->click();
    }
    if (c.state == PassState::Finished) window.cmdStart->click();
    ASSERT_EQ(window.passState(), c.state);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Only which button a key presses is under test here, not what the button does.
    std::map<std::string, std::unique_ptr<QSignalSpy>> clicks;
    for (const char* name : kButtons) {
        auto* button = window.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        clicks[name] = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);
    }
    // Where the state left the focus (NEXT SYLLABLE while the pass runs), then the syllable box.
    QWidget* const focusAt[] = {QApplication::focusWidget(), window.txtSyll};
    for (QWidget* focus : focusAt) {
        ASSERT_NE(focus, nullptr);
        for (const AccessKey& k : c.keys) {
            focus->setFocus();
            SCOPED_TRACE(std::string(k.button) + " with the focus on " + focus->objectName().toStdString());
            for (auto& [name, spy] : clicks) spy->clear();
            QTest::keyClick(focus, k.key, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return clicks[k.button]->count() == 1; }, 2000));
            for (auto& [name, spy] : clicks) {
                if (name != k.button) {
                    EXPECT_EQ(spy->count(), 0) << name << " was pressed too";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PassStates, EditorAccessKeys,
                         ::testing::Values(StateKeys{"Ready", PassState::Ready, kOutsideThePass},
                                           // Done takes Alt+D from Delete syllable while the pass runs.
                                           StateKeys{"Running",
                                                     PassState::Running,
                                                     {{Qt::Key_A, "cmdAdd"},
                                                      {Qt::Key_D, "cmdStart"},
                                                      {Qt::Key_R, "cmdClear"},
                                                      {Qt::Key_N, "cmdNext"},
                                                      {Qt::Key_C, "cmdCancel"},
                                                      {Qt::Key_E, "cmdSave"}}},
                                           StateKeys{"Finished", PassState::Finished, kOutsideThePass}),
                         [](const ::testing::TestParamInfo<StateKeys>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace syllabeat::testing
