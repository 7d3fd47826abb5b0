// The timing pass and the time nudges driven only by keys and clicks, as a user drives them,
// on the real engine (null output): the times come from its clock, so every expectation is
// taken from the times the presses gave.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

#include "editor_fixture.h"
#include "media/audio_engine.h"

namespace syllabeat::testing {
namespace {

using editor::PassState;
using lyrics::SlotValue;
using ui::MessageAnswer;

// Presses this far apart leave more than a 100 ms step between neighbouring times; four of
// them fit well inside the three seconds of the fixture song.
constexpr int kPressSpacingMs = 200;
const char* const kSyllables[] = {"one", "two", "three", "four"};
constexpr int kCount = 4;

const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

class TimingKeys : public ::testing::Test {
public:
    static media::EngineOptions nullOutput() {
        media::EngineOptions options;
        options.output = media::OutputKind::Null;
        return options;
    }
    TimingKeys() : engine(media::createAudioEngine(nullOutput())) {
        editor.windowPlayer = engine.get();
        reopen();
    }
    ~TimingKeys() override { engine->stop(); }
    double m_lastPressSeconds = 0;

    // A new song: the audio file's name and four syllables typed, each ended by Space.
    void reopen() {
        engine->stop();
        editor.state = {};
        editor.boxes.clear();
        editor.open();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        QTest::keyClicks(window().txtFile, QStringLiteral(SYLLABEAT_FIXTURES "/media/pcm16.wav"));
        for (const char* s : kSyllables) {
            QTest::keyClicks(window().txtSyll, QLatin1String(s));
            QTest::keyClick(window().txtSyll, Qt::Key_Space);
        }
        ASSERT_EQ(window().lstSylls->count(), kCount);
    }
    editor::EditorWindow& window() { return editor.window(); }
    static QWidget* focus() { return QApplication::focusWidget(); }

    // An access key clicks its button a moment later.
    void accessKey(Qt::Key key, PassState expected) {
        QTest::keyClick(focus(), key, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window().passState() == expected; }, 2000));
    }
    void start() {
        editor.boxes.queue(MessageAnswer::Ok);
        accessKey(Qt::Key_S, PassState::Running);
        m_lastPressSeconds = 0;
    }
    void done() { accessKey(Qt::Key_D, PassState::Finished); }
    // Enter, wherever the focus is: NEXT SYLLABLE is the default button while the pass runs.
    // The spacing is counted on the song's clock, so a busy machine that starts the song late
    // does not bring a press nearer its neighbour.
    void press() {
        const double due = m_lastPressSeconds + kPressSpacingMs / 1000.0;
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine->position() >= due; }, 5000));
        m_lastPressSeconds = engine->position();
        QTest::keyClick(focus(), Qt::Key_Return);
    }
    void backspace() { QTest::keyClick(focus(), Qt::Key_Backspace); }
    void clickEntry(int entry) {
        QListWidget& list = *window().lstSylls;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(entry)).center());
        ASSERT_EQ(window().selectedEntry(), entry);
        ASSERT_EQ(focus(), &list);
    }
    void nudge(Qt::Key key, Qt::KeyboardModifiers modifiers, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(focus(), key, modifiers);
    }

    std::vector<SlotValue> times() const {
        std::vector<SlotValue> out;
        for (int slot = 1; slot <= kCount; ++slot) out.push_back(editor.timeOf(slot));
        return out;
    }
    // The times of a pass that timed every syllable, as whole milliseconds.
    std::vector<double> timedMs() const {
        std::vector<double> out;
        for (const SlotValue& time : times()) {
            const std::optional<double> ms = lyrics::AsNumber(time);
            EXPECT_TRUE(ms.has_value());
            out.push_back(ms.value_or(0));
        }
        return out;
    }
    static QString entryOf(int entry, const SlotValue& time) {
        const QString text = QLatin1String(kSyllables[entry]) + QLatin1Char(' ');
        if (time.isEmpty()) return text;
        return QStringLiteral("%1\t\t%2 ms").arg(text).arg(static_cast<qint64>(*lyrics::AsNumber(time)));
    }
    static QStringList entriesOf(const std::vector<SlotValue>& t) {
        QStringList out;
        for (int entry = 0; entry < kCount; ++entry) out << entryOf(entry, t[entry]);
        return out;
    }
    // The list's entries on one line, so that a failure shows them readably.
    static std::string shown(const QStringList& entries) { return entries.join(QStringLiteral(" | ")).toStdString(); }
    static std::vector<SlotValue> valuesOf(const std::vector<double>& ms) {
        std::vector<SlotValue> out;
        for (double m : ms) out.push_back(SlotValue::fromNumber(m));
        return out;
    }

    std::unique_ptr<media::MediaPlayer> engine;
    EditorFixture editor;
};

// One nudge case on the times t a pass gave: the entry clicked, the key pressed `repeats`
// times, and the time the entry must have afterwards.
struct NudgeRow {
    const char* name;
    int entry;
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    std::function<int(const std::vector<double>&)> repeats;
    std::function<double(const std::vector<double>&)> expected;
};

// Enough 100 ms steps to cross the gap from `from` to `to` and one more.
int stepsPast(double from, double to) { return static_cast<int>((to > from ? to - from : from - to) / 100) + 2; }

const auto once = [](const std::vector<double>&) { return 1; };

const NudgeRow kNudges[] = {
    {"Ctrl+Left", 1, kCtrl, Qt::Key_Left, once, [](auto& t) { return t[1] - 10; }},
    {"Ctrl+Right", 1, kCtrl, Qt::Key_Right, once, [](auto& t) { return t[1] + 10; }},
    {"Ctrl+Shift+Left", 2, kCtrlShift, Qt::Key_Left, once, [](auto& t) { return t[2] - 100; }},
    {"Ctrl+Shift+Right", 2, kCtrlShift, Qt::Key_Right, once, [](auto& t) { return t[2] + 100; }},
    {"held at the next syllable's time", 1, kCtrlShift, Qt::Key_Right, [](auto& t) { return stepsPast(t[1], t[2]); },
     [](auto& t) { return t[2]; }},
    {"held at the previous syllable's time", 2, kCtrlShift, Qt::Key_Left, [](auto& t) { return stepsPast(t[2], t[1]); },
     [](auto& t) { return t[1]; }},
    {"the first syllable stops at 1 ms", 0, kCtrlShift, Qt::Key_Left, [](auto& t) { return stepsPast(t[0], 0); },
     [](auto&) { return 1.0; }},
    {"the last syllable has no neighbour after it", 3, kCtrlShift, Qt::Key_Right, [](auto&) { return 3; },
     [](auto& t) { return t[3] + 300; }},
};

TEST_F(TimingKeys, NudgesMoveThePassTimesBetweenTheirNeighbours) {
    for (const NudgeRow& row : kNudges) {
        SCOPED_TRACE(row.name);
        reopen();
        start();
        for (int i = 0; i < kCount; ++i) press();
        done();
        const std::vector<double> t = timedMs();
        ASSERT_EQ(t.size(), static_cast<std::size_t>(kCount));
        ASSERT_GT(t[0], 100) << "the first press came too early to test the 1 ms floor";
        for (int i = 1; i < kCount; ++i) ASSERT_GT(t[i] - t[i - 1], 100) << "presses closer than one 100 ms step";
        EXPECT_EQ(shown(editor.entries()), shown(entriesOf(valuesOf(t))));

        clickEntry(row.entry);
        nudge(row.key, row.modifiers, row.repeats(t));

        std::vector<double> after = t;
        after[row.entry] = row.expected(t);
        EXPECT_EQ(timedMs(), after);
        EXPECT_EQ(shown(editor.entries()), shown(entriesOf(valuesOf(after))));
        EXPECT_EQ(window().selectedEntry(), row.entry);
    }
}

TEST_F(TimingKeys, BackspaceAfterANudgeTakesBackThePressWithItsNudge) {
    start();
    press();
    press();
    const std::vector<SlotValue> pressed = times();
    const std::vector<double> t = {*lyrics::AsNumber(pressed[0]), *lyrics::AsNumber(pressed[1])};
    ASSERT_GT(t[1] - t[0], 100);

    clickEntry(0);
    nudge(Qt::Key_Right, kCtrl);
    clickEntry(1);
    nudge(Qt::Key_Left, kCtrlShift);
    EXPECT_EQ(times(), (std::vector<SlotValue>{SlotValue::fromNumber(t[0] + 10), SlotValue::fromNumber(t[1] - 100),
                                               SlotValue{}, SlotValue{}}));

    // The second syllable had no time before its press: the nudge goes with the press, the
    // first syllable keeps its nudge.
    backspace();
    const std::vector<SlotValue> takenBack{SlotValue::fromNumber(t[0] + 10), SlotValue{}, SlotValue{}, SlotValue{}};
    EXPECT_EQ(times(), takenBack);
    EXPECT_EQ(shown(editor.entries()), shown(entriesOf(takenBack)));
    EXPECT_EQ(editor.state.SylPos, 1);
    EXPECT_EQ(window().selectedEntry(), 0);

    // Enter in the list presses NEXT SYLLABLE: the pass goes on at the second syllable.
    ASSERT_EQ(focus(), window().lstSylls);
    press();
    ASSERT_TRUE(editor.timeOf(2).isNumber());
    EXPECT_GT(*lyrics::AsNumber(editor.timeOf(2)), t[1]);
    EXPECT_EQ(editor.timeOf(1), takenBack[0]);
    EXPECT_EQ(editor.state.SylPos, 2);
    EXPECT_EQ(window().selectedEntry(), 1);
    EXPECT_EQ(editor.boxes.asked().size(), 1u) << "only the start's question";
}

TEST_F(TimingKeys, BackspaceAtTheEndOfTheListTakesBackPressesNotTheEndQuestion) {
    start();
    for (int i = 0; i < kCount; ++i) press();
    const std::vector<SlotValue> all = times();
    const double lastMs = *lyrics::AsNumber(all[3]);
    editor.boxes.clear();

    // Taken back and pressed again before the end: no question, the last syllable later.
    backspace();
    EXPECT_TRUE(editor.timeOf(kCount).isEmpty());
    EXPECT_EQ(editor.state.SylPos, kCount - 1);
    EXPECT_EQ(window().selectedEntry(), kCount - 2);
    press();
    const SlotValue again = editor.timeOf(kCount);
    ASSERT_TRUE(again.isNumber());
    EXPECT_GT(*lyrics::AsNumber(again), lastMs);
    EXPECT_TRUE(editor.boxes.asked().empty());

    // One press past the end asks once; "Yes, go on adding" keeps the pass running and
    // times nothing.
    editor.boxes.queue(MessageAnswer::Yes);
    press();
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_EQ(editor.boxes.asked()[0].title, QStringLiteral("Reached end of entered syllables"));
    EXPECT_EQ(window().passState(), PassState::Running);
    std::vector<SlotValue> expected = all;
    expected[3] = again;
    EXPECT_EQ(times(), expected);
    EXPECT_EQ(editor.state.SylPos, kCount);
    EXPECT_EQ(window().selectedEntry(), kCount - 1);

    // The question was no press: Backspace takes back the last syllable's, then the third's.
    backspace();
    expected[3] = SlotValue{};
    EXPECT_EQ(times(), expected);
    backspace();
    expected[2] = SlotValue{};
    EXPECT_EQ(times(), expected);
    EXPECT_EQ(shown(editor.entries()), shown(entriesOf(expected)));
    EXPECT_EQ(editor.state.SylPos, kCount - 2);
    EXPECT_EQ(window().selectedEntry(), kCount - 3);

    // Pressed through to the end again; past it, "No" finishes the pass and Backspace is
    // then only a key.
    press();
    press();
    EXPECT_TRUE(editor.timeOf(3).isNumber());
    EXPECT_TRUE(editor.timeOf(4).isNumber());
    EXPECT_EQ(editor.boxes.asked().size(), 1u);
    editor.boxes.queue(MessageAnswer::No);
    press();
    ASSERT_EQ(editor.boxes.asked().size(), 2u);
    EXPECT_EQ(window().passState(), PassState::Finished);
    const std::vector<SlotValue> finished = times();
    backspace();
    EXPECT_EQ(times(), finished);
    EXPECT_EQ(shown(editor.entries()), shown(entriesOf(finished)));
}

}  // namespace
}  // namespace syllabeat::testing
