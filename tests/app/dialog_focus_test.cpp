// On a real X server (Xvfb), bare or with a window manager: after every dialog and message box
// closes, the window it came from is active again, and the keys the user presses next reach
// the control meant for them. The keys are sent with xdotool through the X server to whatever
// holds its input focus, and the pointer waits in a corner outside every window, so a key
// reaches a window only when X gives that window the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "editor/editor_launcher.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "generated_wav.h"
#include "lyrics/syllable_table.h"
#include "media/audio_engine.h"
#include "player/player_window.h"
#include "ui/file_dialogs.h"
#include "ui/lyrics_box.h"
#include "ui/message_boxes.h"

namespace syllabeat::testing {
namespace {

using editor::PassState;

// Generous: a loaded machine may take seconds to map a window.
constexpr int kDeadlineMs = 15000;
const char* const kSyllables[] = {"one", "two", "three", "four"};
constexpr int kCount = 4;

std::string focusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : "<none>";
}
std::string activeName() {
    const QWidget* active = QApplication::activeWindow();
    return active ? active->objectName().toStdString() + " \"" + active->windowTitle().toStdString() + "\"" : "<none>";
}

// xdotool, waited for.
void xdotool(const QStringList& arguments) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << arguments.join(' ').toStdString();
}
void key(const QString& keys) { xdotool({QStringLiteral("key"), keys}); }
void typeText(const QString& text) {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}
// The pointer in the screen's bottom right corner, where no window of the test lies: without
// a window manager an X server that gives nobody the focus sends keys to the window under it.
void parkPointer() { xdotool({QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("1023")}); }
// Clicks at a point of the screen, the pointer parked again at once.
void clickAt(QPoint at, int repeat = 1) {
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             QStringLiteral("--repeat"), QString::number(repeat), QStringLiteral("1"), QStringLiteral("mousemove"),
             QStringLiteral("1279"), QStringLiteral("1023")});
}
void clickOn(const QWidget& control) { clickAt(control.mapToGlobal(control.rect().center())); }

// Answers the next window titled `title` once Qt has it as the active window. The dialog runs
// an event loop of its own, inside the code that opened it, so the answer comes from a timer.
class Answer {
public:
    Answer(QString title, std::function<void(QWidget&)> reply) : m_title(std::move(title)), m_reply(std::move(reply)) {
        m_waiting.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* active = QApplication::activeWindow();
            if (active && active->isVisible() && active->windowTitle() == m_title) {
                m_timer.stop();
                m_answered = true;
                m_reply(*active);
                return;
            }
            if (m_waiting.elapsed() > kDeadlineMs) closeUnanswered();
        });
        m_timer.start(50);
    }
    bool answered() const { return m_answered; }

private:
    // A window that never became active cannot take keys: it is closed, so that the test goes
    // on to its failure instead of waiting in the window's event loop for ever.
    void closeUnanswered() {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (!shown->isVisible() || shown->windowTitle() != m_title) continue;
            m_timer.stop();
            ADD_FAILURE() << "\"" << m_title.toStdString()
                          << "\" never became the active window; active: " << activeName();
            shown->close();
            return;
        }
    }

    QString m_title;
    QElapsedTimer m_waiting;
    std::function<void(QWidget&)> m_reply;
    QTimer m_timer;
    bool m_answered = false;
};

std::function<void(QWidget&)> byKey(const QString& keys) {
    return [keys](QWidget&) { key(keys); };
}
std::function<void(QWidget&)> byClickOn(const QString& caption) {
    return [caption](QWidget& box) {
        for (const QPushButton* button : box.findChildren<QPushButton*>()) {
            if (button->text().remove(QLatin1Char('&')) == caption) return clickOn(*button);
        }
        ADD_FAILURE() << "no button " << caption.toStdString() << " on " << box.windowTitle().toStdString();
    };
}

// Waits until `window` is Qt's active window and `control` has the focus.
::testing::AssertionResult backIn(const QWidget& window, const QWidget& control) {
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, kDeadlineMs)) {
        return ::testing::AssertionFailure()
               << "active window: " << activeName() << ", expected " << window.objectName().toStdString();
    }
    if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == &control; }, kDeadlineMs)) {
        return ::testing::AssertionFailure()
               << "focus on " << focusName() << ", expected " << control.objectName().toStdString();
    }
    return ::testing::AssertionSuccess();
}

media::EngineOptions nullOutput() {
    media::EngineOptions options;
    options.output = media::OutputKind::Null;
    return options;
}

class DialogFocus : public ::testing::Test {
protected:
    DialogFocus() : engine(media::createAudioEngine(nullOutput())) {}

    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        // Silence long enough for a pass on a slow machine; the null output plays it.
        ASSERT_TRUE(media::testing::writeWav(song(), {{60.0, 0.0, 0.0, 0.0}}, 22050));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(SYLLABEAT_SOURCE_DIR "/assets/demo/demo.sbt"), work.filePath("demo.sbt")));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(SYLLABEAT_SOURCE_DIR "/assets/demo/demo.mp3"), work.filePath("demo.mp3")));
        player = std::make_unique<player::PlayerWindow>(*engine, ui::defaultFileDialogs(), ui::defaultMessageBoxes());
        player->setExitHandler([] {});
        player->setEditorOpener([this] { return editor::openEditor(player.get(), player->txtFile->text(), *engine); });
        player->move(0, 0);
        player->show();
        parkPointer();
        player->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(player.get(), kDeadlineMs));
    }
    void TearDown() override {
        editorWindow.reset();
        engine->stop();
        player.reset();
    }
    QString song() const { return work.filePath(QStringLiteral("song.wav")); }

    // The editor on the song, four syllables typed into its syllable box, each ended by Space.
    editor::EditorWindow& openEditorWithSyllables() {
        editorWindow = std::make_unique<editor::EditorWindow>(player.get(), song(), *engine, state,
                                                              ui::defaultMessageBoxes(), ui::defaultFileDialogs());
        editorWindow->show();
        editorWindow->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editorWindow.get(), kDeadlineMs));
        editorWindow->txtSyll->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(backIn(*editorWindow, *editorWindow->txtSyll));
        for (const char* s : kSyllables) typeText(QLatin1String(s) + QLatin1Char(' '));
        EXPECT_TRUE(QTest::qWaitFor([&] { return editorWindow->lstSylls->count() == kCount; }, kDeadlineMs));
        return *editorWindow;
    }

    // The syllables the running pass has timed so far.
    int timedCount() const { return state.SylPos; }
    std::optional<double> timeOf(int slot) const { return lyrics::AsNumber(*state.Sylls.TimeAt(slot)); }

    // START by Alt+S, its question answered as given; the pass runs with NEXT SYLLABLE focused.
    void startPass(std::function<void(QWidget&)> confirm) {
        editor::EditorWindow& window = *editorWindow;
        const Answer answer(QStringLiteral("Start making karaoke of it!"), std::move(confirm));
        key(QStringLiteral("alt+s"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.passState() == PassState::Running; }, kDeadlineMs))
            << "the START question was " << (answer.answered() ? "answered" : "never active");
        ASSERT_TRUE(backIn(window, *window.cmdNext));
    }
    // A key that times the next syllable, once the song has moved on since the last press.
    void press(const QString& keys, int expectedTimed) {
        const double due = engine->position() + 0.12;
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine->position() >= due; }, kDeadlineMs));
        key(keys);
        ASSERT_TRUE(QTest::qWaitFor([&] { return timedCount() == expectedTimed; }, kDeadlineMs))
            << keys.toStdString() << " timed " << timedCount() << " syllables, expected " << expectedTimed
            << "; focus on " << focusName() << ", active " << activeName();
    }
    // The pass's last syllable timed, the next press asks whether to go on; No (its default
    // button, by Enter) ends the pass and leaves the list with the focus.
    void pressPastTheEnd() {
        editor::EditorWindow& window = *editorWindow;
        const Answer no(QStringLiteral("Reached end of entered syllables"), byKey(QStringLiteral("Return")));
        key(QStringLiteral("Return"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.passState() == PassState::Finished; }, kDeadlineMs))
            << "the end question was " << (no.answered() ? "answered" : "never active");
        ASSERT_TRUE(backIn(window, *window.lstSylls));
    }
    // Ctrl+Left on the list moves the selected syllable's time 10 ms earlier.
    void nudgeEarlier() {
        const int slot = editorWindow->selectedEntry() + 1;
        ASSERT_GT(slot, 0);
        const std::optional<double> before = timeOf(slot);
        ASSERT_TRUE(before.has_value());
        key(QStringLiteral("ctrl+Left"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return timeOf(slot) == *before - 10; }, kDeadlineMs))
            << "Ctrl+Left left slot " << slot << " at " << timeOf(slot).value_or(-1) << "; focus on " << focusName();
    }

    QTemporaryDir work;
    std::unique_ptr<media::MediaPlayer> engine;
    std::unique_ptr<player::PlayerWindow> player;
    editor::EditorState state;
    std::unique_ptr<editor::EditorWindow> editorWindow;
};

struct PassRow {
    const char* name;
    // Where the focus is when START is pressed.
    std::function<QWidget*(editor::EditorWindow&)> focus;
    // How the first START question is answered; the restart's question the other way.
    bool confirmByClick;
};

const PassRow kPassRows[] = {
    {"from the syllable box, OK by Enter", [](editor::EditorWindow& w) { return w.txtSyll; }, false},
    {"from a header box, OK clicked", [](editor::EditorWindow& w) { return w.txtSongname; }, true},
    {"from the list, OK by Enter", [](editor::EditorWindow& w) { return w.lstSylls; }, false},
    {"from a button, OK clicked", [](editor::EditorWindow& w) { return w.cmdClear; }, true},
};

TEST_F(DialogFocus, EveryKeyOfThePassReachesTheEditorAfterEachQuestion) {
    for (const PassRow& row : kPassRows) {
        SCOPED_TRACE(row.name);
        state = {};
        editor::EditorWindow& window = openEditorWithSyllables();
        QWidget* from = row.focus(window);
        from->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(backIn(window, *from));
        const auto confirm = [](bool click) {
            return click ? byClickOn(QStringLiteral("OK")) : byKey(QStringLiteral("Return"));
        };

        ASSERT_NO_FATAL_FAILURE(startPass(confirm(row.confirmByClick)));
        ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Return"), 1));
        ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Return"), 2));
        key(QStringLiteral("BackSpace"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return timedCount() == 1; }, kDeadlineMs)) << "Backspace took nothing back";
        ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("ctrl+Return"), 2));
        {
            // Escape asks whether to lose the changes; No (the default) keeps the pass going.
            const Answer no(QStringLiteral("Discard changes"), byKey(QStringLiteral("Return")));
            key(QStringLiteral("Escape"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return no.answered(); }, kDeadlineMs)) << "Escape asked nothing";
            ASSERT_TRUE(backIn(window, *window.cmdNext));
        }
        ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Return"), 3));
        key(QStringLiteral("alt+d"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.passState() == PassState::Finished; }, kDeadlineMs));
        // NEXT SYLLABLE goes grey; its focus goes to the list, never on to Cancel, where Enter
        // would ask to discard the pass.
        ASSERT_TRUE(backIn(window, *window.lstSylls));
        ASSERT_NO_FATAL_FAILURE(nudgeEarlier());

        // "Restart...": every syllable again, one press past the end.
        ASSERT_NO_FATAL_FAILURE(startPass(confirm(!row.confirmByClick)));
        for (int timed = 1; timed <= kCount; ++timed) ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Return"), timed));
        ASSERT_NO_FATAL_FAILURE(pressPastTheEnd());
        ASSERT_NO_FATAL_FAILURE(nudgeEarlier());

        key(QStringLiteral("alt+e"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, kDeadlineMs)) << "Alt+E did not save";
        EXPECT_TRUE(QFile::exists(work.filePath(QStringLiteral("song.sbt"))));
        QFile::remove(work.filePath(QStringLiteral("song.sbt")));
    }
}

TEST_F(DialogFocus, TheSyllableDialogGivesTheFocusBackToTheListOnTheEditedSyllable) {
    for (const char* close : {"Return", "Escape"}) {
        SCOPED_TRACE(close);
        state = {};
        editor::EditorWindow& window = openEditorWithSyllables();
        ASSERT_NO_FATAL_FAILURE(startPass(byKey(QStringLiteral("Return"))));
        for (int timed = 1; timed <= kCount; ++timed) ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Return"), timed));
        ASSERT_NO_FATAL_FAILURE(pressPastTheEnd());

        // A double click on the second entry opens the edit dialog; Enter is its OK.
        QListWidget& list = *window.lstSylls;
        const QPoint entry = list.viewport()->mapToGlobal(list.visualItemRect(list.item(1)).center());
        const Answer answer(QStringLiteral("Edit selected syllable"), byKey(QLatin1String(close)));
        clickAt(entry, 2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.answered(); }, kDeadlineMs)) << "no edit dialog";
        ASSERT_TRUE(backIn(window, list));
        EXPECT_EQ(window.selectedEntry(), 1);
        ASSERT_NO_FATAL_FAILURE(nudgeEarlier());
        editorWindow.reset();
    }
}

TEST_F(DialogFocus, ThePlayerPlaysByItsAccessKeyAfterEachDialog) {
    struct Row {
        const char* name;
        std::function<void()> open;
        QString title;
        QString answer;
    };
    const Row rows[] = {
        {"About", [] { key(QStringLiteral("alt+a")); }, QStringLiteral("About Syllabeat"), QStringLiteral("Return")},
        {"the file dialog of \"...\"", [this] { clickOn(*player->cmdBrowse); }, QStringLiteral("Select SBT file..."),
         QStringLiteral("Escape")},
        {"the editor", [] { key(QStringLiteral("alt+n")); }, QStringLiteral("Create Lyrics"), QStringLiteral("Escape")},
    };
    player->txtFile->setText(work.filePath(QStringLiteral("demo.sbt")));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine->stop();
        player->focusLyrics();
        ASSERT_TRUE(backIn(*player, *player->lblLyrics));
        const Answer answer(row.title, byKey(row.answer));
        row.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.answered(); }, kDeadlineMs)) << "never active";
        ASSERT_TRUE(backIn(*player, *player->lblLyrics));
        key(QStringLiteral("alt+p"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return engine->playState() == media::kPlaying; }, kDeadlineMs))
            << "Alt+P did not play; active " << activeName() << ", focus on " << focusName();
    }
}

}  // namespace
}  // namespace syllabeat::testing
