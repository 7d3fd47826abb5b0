// The timing pass in the editor window: its state table, the presses, the end question,
// restart, and the keys that press NEXT SYLLABLE.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "editor_fixture.h"
#include "media/audio_engine.h"
#include "recording_player.h"

#include <cmath>
#include <functional>

namespace syllabeat::testing {
namespace {

using editor::PassState;
using lyrics::SlotValue;
using ui::MessageAnswer;

const QString kCrLf = QStringLiteral("\r\n");

const QString kConfirmation =
    QStringLiteral("Now we will start bringing the entered syllables to their right place in the music.") + kCrLf +
    kCrLf +
    QStringLiteral(
        "The associated audio file will start playing, and you must press the 'NEXT SYLLABLE' button "
        "whenever you think the next syllable is sung. The highlighting bar in the list will move down in "
        "the way you press the button. Alternatively, use the ENTER key. When finished, click 'DONE'.");

const QString kStartError =
    QStringLiteral("An error occurred. Possible reasons for this error are:") + kCrLf + kCrLf +
    QStringLiteral("- The music file you have specified was not found.") + kCrLf +
    QStringLiteral("- The music file you have specified is corrupted and cannot be played.") + kCrLf +
    QStringLiteral("- You have entered no syllables.") + kCrLf + QStringLiteral("- An unknown error occurred.") +
    kCrLf + kCrLf +
    QStringLiteral(
        "Please specify a valid file and/or enter the syllables according to the instructions in the "
        "Edit window, and try again.");

const QString kEndQuestion =
    QStringLiteral(
        "You have reached the end of entered syllables. If you want, you can enter additional syllables in "
        "real-time using the ADD button, but there's doubt if you're fast enough...") +
    kCrLf + kCrLf + QStringLiteral("Do you want to continue adding? (not recommended)");

class TimingPass : public ::testing::Test {
public:
    TimingPass() { reopen(); }
    // A fresh window with three syllables and an audio file named.
    void reopen() {
        editor.state = {};
        editor.boxes.clear();
        editor.player.failSetFileWith.clear();
        editor.player.failPlayWith.clear();
        editor.open();
        window().txtFile->setText(audioFile);
        add({"one", "two", "three"});
        editor.player.clearCalls();
    }
    QString audioFile = QStringLiteral("/songs/song.mp3");
    editor::EditorWindow& window() { return editor.window(); }
    void add(std::initializer_list<const char*> syllables) {
        for (const char* s : syllables) {
            window().txtSyll->setText(QLatin1String(s));
            window().cmdAdd->click();
        }
    }
    void start() {
        editor.boxes.queue(MessageAnswer::Ok);
        window().cmdStart->click();
    }
    void pressAt(double seconds) {
        editor.player.setClock(seconds);
        window().cmdNext->click();
    }
    void expectLook(PassState state) {
        const char* const captions[] = {"&START...", "&Done", "Re&start..."};
        EXPECT_EQ(window().cmdStart->text(), QLatin1String(captions[static_cast<int>(state)]));
        EXPECT_EQ(window().cmdNext->isEnabled(), state == PassState::Running);
        EXPECT_EQ(window().cmdNext->isDefault(), state == PassState::Running);
        EXPECT_EQ(window().cmdAdd->isDefault(), state == PassState::Finished);
    }
    QStringList titlesAsked() const {
        QStringList titles;
        for (const ui::MessageRequest& r : editor.boxes.asked()) titles << r.title;
        return titles;
    }
    EditorFixture editor;
    double before = 0.0;
};

// The table of states, events and conditions, row by row, on the real engine (null output).
class TimingPassTable;

struct StateRow {
    const char* name;
    PassState from;
    std::function<void(TimingPassTable&)> condition;  // run in `from`, before the event
    bool next;                                        // the event: NEXT SYLLABLE, else START
    std::optional<MessageAnswer> answer;              // the confirmation's or the end question's
    PassState to;
    QStringList titles;  // messages shown by the event, in order
    bool stops;
    bool plays;                                   // playback started by the event
    std::function<void(TimingPassTable&)> check;  // anything else the row promises
};

class TimingPassTable : public TimingPass {
public:
    static media::EngineOptions nullOutput() {
        media::EngineOptions options;
        options.output = media::OutputKind::Null;
        return options;
    }
    TimingPassTable() : engine(media::createAudioEngine(nullOutput())), recorder(*engine) {
        audioFile = QStringLiteral(SYLLABEAT_FIXTURES "/media/pcm16.wav");
        editor.windowPlayer = &recorder;
    }
    void reach(PassState state) {
        if (state == PassState::Ready) return;
        start();
        if (state == PassState::Finished) window().cmdStart->click();
    }
    void run(const StateRow& row) {
        SCOPED_TRACE(row.name);
        engine->stop();
        reopen();
        reach(row.from);
        if (row.condition) row.condition(*this);
        editor.boxes.clear();
        recorder.clearCalls();
        if (row.answer) editor.boxes.queue(*row.answer);
        (row.next ? window().cmdNext : window().cmdStart)->click();
        expectLook(row.to);
        EXPECT_EQ(titlesAsked(), row.titles);
        EXPECT_EQ(recorder.calls().contains(QStringLiteral("stop")), row.stops)
            << recorder.calls().join(", ").toStdString();
        // A confirmed start hands the file over, whether or not that works.
        const bool confirmed = !row.next && row.answer == MessageAnswer::Ok;
        EXPECT_EQ(recorder.calls().contains(QStringLiteral("setFile ") + window().txtFile->text()), confirmed);
        EXPECT_EQ(recorder.calls().contains(QStringLiteral("play")), row.plays);
        EXPECT_EQ(engine->playState() == media::kPlaying, row.to == PassState::Running && !row.stops);
        if (row.check) row.check(*this);
    }
    std::unique_ptr<media::MediaPlayer> engine;
    RecordingPlayer recorder;
};

const QString kStart = QStringLiteral("Start making karaoke of it!");
const QString kError = QStringLiteral("Couldn't start!");
const QString kEnd = QStringLiteral("Reached end of entered syllables");

const auto emptyFileBox = [](TimingPassTable& t) { t.window().txtFile->clear(); };
const auto emptyList = [](TimingPassTable& t) {
    t.editor.boxes.queue(MessageAnswer::Yes);
    t.window().cmdClear->click();
};
const auto missingFile = [](TimingPassTable& t) { t.window().txtFile->setText(QStringLiteral("/no/such/song.mp3")); };
const auto allTimed = [](TimingPassTable& t) {
    for (int i = 0; i < 3; ++i) t.window().cmdNext->click();
};
// The press times the first syllable to the position the engine plays at.
const auto playOnABit = [](TimingPassTable& t) {
    QTest::qWait(200);
    t.before = t.engine->position();
};
const auto firstTimedAtThePress = [](TimingPassTable& t) {
    const double after = t.engine->position();
    const SlotValue time = t.editor.timeOf(1);
    ASSERT_TRUE(time.isNumber());
    EXPECT_GT(t.before, 0.1);
    EXPECT_GE(time.number(), std::floor(1000 * t.before));
    EXPECT_LE(time.number(), std::floor(1000 * after));
    EXPECT_EQ(t.editor.state.SylPos, 1);
    EXPECT_EQ(t.window().lstSylls->item(0)->text(),
              QStringLiteral("one\t\t%1 ms").arg(static_cast<qint64>(time.number())));
};
const auto countersReset = [](TimingPassTable& t) {
    EXPECT_EQ(t.editor.state.SylPos, 0);
    EXPECT_EQ(t.editor.state.songpos, 0.0);
    EXPECT_EQ(t.window().selectedEntry(), 0);
};
const auto nothingTimed = [](TimingPassTable& t) {
    EXPECT_EQ(t.editor.state.SylPos, 3);
    EXPECT_EQ(t.window().selectedEntry(), 2);
};

TEST_F(TimingPassTable, EveryRowOfTheStateTable) {
    const StateRow rows[] = {
        {"empty file box in Ready", PassState::Ready, emptyFileBox, false, {}, PassState::Ready, {}, false, false, {}},
        {"empty file box in Running: Done cannot finish",
         PassState::Running,
         emptyFileBox,
         false,
         {},
         PassState::Running,
         {},
         false,
         false,
         {}},
        {"empty list in Ready", PassState::Ready, emptyList, false, {}, PassState::Ready, {kError}, true, false, {}},
        {"empty list in Running",
         PassState::Running,
         emptyList,
         false,
         {},
         PassState::Running,
         {kError},
         true,
         false,
         {}},
        {"confirmation cancelled in Ready",
         PassState::Ready,
         {},
         false,
         MessageAnswer::Cancel,
         PassState::Ready,
         {kStart},
         false,
         false,
         {}},
        {"confirmation cancelled in Finished",
         PassState::Finished,
         {},
         false,
         MessageAnswer::Cancel,
         PassState::Finished,
         {kStart},
         false,
         false,
         {}},
        {"confirmed in Ready",
         PassState::Ready,
         {},
         false,
         MessageAnswer::Ok,
         PassState::Running,
         {kStart},
         false,
         true,
         countersReset},
        {"confirmed in Finished: restart",
         PassState::Finished,
         allTimed,
         false,
         MessageAnswer::Ok,
         PassState::Running,
         {kStart},
         false,
         true,
         countersReset},
        {"set file fails",
         PassState::Ready,
         missingFile,
         false,
         MessageAnswer::Ok,
         PassState::Ready,
         {kStart, kError},
         true,
         false,
         {}},
        {"Done in Running", PassState::Running, {}, false, {}, PassState::Finished, {}, true, false, {}},
        {"press with syllables left",
         PassState::Running,
         playOnABit,
         true,
         {},
         PassState::Running,
         {},
         false,
         false,
         firstTimedAtThePress},
        {"press at the end, Yes",
         PassState::Running,
         allTimed,
         true,
         MessageAnswer::Yes,
         PassState::Running,
         {kEnd},
         false,
         false,
         nothingTimed},
        {"press at the end, No",
         PassState::Running,
         allTimed,
         true,
         MessageAnswer::No,
         PassState::Finished,
         {kEnd},
         true,
         false,
         nothingTimed},
    };
    for (const StateRow& row : rows) run(row);
}

TEST_F(TimingPass, TheStartShowsItsMessagesWordForWord) {
    window().lstSylls->clear();
    window().cmdStart->click();
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_EQ(editor.boxes.asked()[0].text, kStartError);
    EXPECT_EQ(editor.boxes.asked()[0].icon, ui::MessageIcon::Critical);
    EXPECT_EQ(editor.boxes.asked()[0].buttons, ui::MessageButtons::Ok);

    reopen();
    start();
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_EQ(editor.boxes.asked()[0].text, kConfirmation);
    EXPECT_EQ(editor.boxes.asked()[0].icon, ui::MessageIcon::Information);
    EXPECT_EQ(editor.boxes.asked()[0].buttons, ui::MessageButtons::OkCancel);
    EXPECT_FALSE(editor.boxes.asked()[0].secondButtonIsDefault);

    for (int i = 0; i < 3; ++i) window().cmdNext->click();
    editor.boxes.queue(MessageAnswer::Yes);
    window().cmdNext->click();
    ASSERT_EQ(editor.boxes.asked().size(), 2u);
    EXPECT_EQ(editor.boxes.asked()[1].text, kEndQuestion);
    EXPECT_EQ(editor.boxes.asked()[1].icon, ui::MessageIcon::Exclamation);
    EXPECT_EQ(editor.boxes.asked()[1].buttons, ui::MessageButtons::YesNo);
    EXPECT_TRUE(editor.boxes.asked()[1].secondButtonIsDefault);
}

TEST_F(TimingPass, TheStartSelectsTheFirstEntryAndResetsTheCounters) {
    editor.state.SylPos = 7;
    editor.state.songpos = 3.5;
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    start();
    EXPECT_EQ(window().selectedEntry(), 0);
    EXPECT_EQ(editor.state.SylPos, 0);
    EXPECT_EQ(editor.state.songpos, 0.0);
    EXPECT_EQ(QApplication::focusWidget(), window().cmdNext);
    EXPECT_EQ(editor.player.calls(), (QStringList{QStringLiteral("setFile /songs/song.mp3"), QStringLiteral("play")}));
}

TEST_F(TimingPass, APlayFailureShowsTheErrorAfterTheStepsBeforeIt) {
    editor.player.failPlayWith = QStringLiteral("no sound");
    start();
    EXPECT_EQ(titlesAsked(),
              (QStringList{QStringLiteral("Start making karaoke of it!"), QStringLiteral("Couldn't start!")}));
    EXPECT_EQ(editor.boxes.asked()[1].detail, QStringLiteral("no sound"));
    EXPECT_EQ(window().cmdStart->text(), QStringLiteral("&Done"));
    EXPECT_TRUE(editor.player.calls().contains(QStringLiteral("stop")));
}

TEST_F(TimingPass, PressesTimeTheSyllablesInWholeMilliseconds) {
    start();
    pressAt(1.5);
    pressAt(2.25);
    pressAt(3.0004);
    EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(1500));
    EXPECT_EQ(editor.timeOf(2), SlotValue::fromNumber(2250));
    EXPECT_EQ(editor.timeOf(3), SlotValue::fromNumber(3000));
    EXPECT_EQ(editor.entries(), (QStringList{QStringLiteral("one\t\t1500 ms"), QStringLiteral("two\t\t2250 ms"),
                                             QStringLiteral("three\t\t3000 ms")}));
    EXPECT_EQ(editor.state.SylPos, 3);
    EXPECT_DOUBLE_EQ(editor.state.songpos, 3.0004);
    EXPECT_EQ(window().selectedEntry(), 2);
}

TEST_F(TimingPass, AfterTheEndYesGoesOnAndASyllableAddedNowIsTimed) {
    start();
    pressAt(1);
    pressAt(2);
    pressAt(3);
    editor.boxes.queue(MessageAnswer::Yes);
    pressAt(4);
    EXPECT_EQ(editor.timeOf(3), SlotValue::fromNumber(3000));  // the fourth press times nothing
    EXPECT_TRUE(editor.timeOf(4).isEmpty());
    EXPECT_EQ(window().selectedEntry(), 2);
    add({"four"});
    pressAt(5);
    EXPECT_EQ(editor.timeOf(4), SlotValue::fromNumber(5000));
    EXPECT_EQ(window().lstSylls->item(3)->text(), QStringLiteral("four\t\t5000 ms"));
}

TEST_F(TimingPass, ARestartTimesFromTheFirstSyllableAndKeepsTheRest) {
    start();
    pressAt(1);
    pressAt(2);
    pressAt(3);
    window().cmdStart->click();  // Done
    expectLook(PassState::Finished);
    start();
    expectLook(PassState::Running);
    pressAt(10);
    EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(10000));
    EXPECT_EQ(editor.timeOf(2), SlotValue::fromNumber(2000));
    EXPECT_EQ(window().lstSylls->item(2)->text(), QStringLiteral("three\t\t3000 ms"));
}

TEST_F(TimingPass, APressAfterDeletionsAsksTheEndQuestionOnTheLastEntryLeft) {
    start();
    pressAt(1);
    pressAt(2);
    for (int i = 0; i < 2; ++i) {
        window().lstSylls->setCurrentRow(1);
        editor.boxes.queue(MessageAnswer::Yes);
        window().cmdDel->click();
    }
    ASSERT_EQ(window().lstSylls->count(), 1);
    editor.boxes.clear();
    editor.boxes.queue(MessageAnswer::Yes);
    pressAt(5);
    EXPECT_EQ(titlesAsked(), QStringList{QStringLiteral("Reached end of entered syllables")});
    EXPECT_EQ(window().selectedEntry(), 0);
    EXPECT_EQ(editor.state.SylPos, 1);
    EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(1000));
    EXPECT_TRUE(editor.timeOf(2).isEmpty());  // the slot of the deleted "three", now beyond the list
}

TEST_F(TimingPass, APressOnAnEmptiedListDoesNothing) {
    start();
    pressAt(1);
    editor.boxes.queue(MessageAnswer::Yes);
    window().cmdClear->click();
    editor.boxes.clear();
    pressAt(2);
    EXPECT_TRUE(editor.boxes.asked().empty());
    EXPECT_EQ(editor.state.SylPos, 0);
    EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(0));
    add({"again"});
    pressAt(3);
    EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(3000));
}

TEST_F(TimingPass, EnterPressesNextWhileRunningAndAddWhenFinished) {
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    start();
    editor.player.setClock(1.0);
    QTest::keyClick(window().txtSyll, Qt::Key_Return);
    editor.player.setClock(2.0);
    QTest::keyClick(window().lstSylls, Qt::Key_Return);
    EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(1000));
    EXPECT_EQ(editor.timeOf(2), SlotValue::fromNumber(2000));
    EXPECT_EQ(window().lstSylls->count(), 3);  // no syllable added by those Enters

    window().cmdStart->click();  // Done: Add becomes the default
    window().txtSyll->setFocus();
    QTest::keyClicks(window().txtSyll, QStringLiteral("four"));
    QTest::keyClick(window().txtSyll, Qt::Key_Return);
    ASSERT_EQ(window().lstSylls->count(), 4);
    EXPECT_EQ(editor.textOf(4), "four");  // pressed Add: no line-break marker
}

TEST_F(TimingPass, APressIsTimedWhenItArrivesNotWhenTheListHasMoved) {
    // Moving the selection takes time while the song plays on.
    QObject::connect(window().lstSylls, &QListWidget::currentRowChanged,
                     [this] { editor.player.setClock(editor.player.position() + 0.25); });
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    start();
    editor.player.setClock(1.0);
    QTest::keyClick(window().cmdNext, Qt::Key_Return);
    EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(1000));
    editor.player.setClock(2.0);
    QTest::mouseClick(window().cmdNext, Qt::LeftButton);
    EXPECT_EQ(editor.timeOf(2), SlotValue::fromNumber(2000));
    editor.player.setClock(3.0);
    QTest::keyClick(&window(), Qt::Key_N, Qt::AltModifier);  // the access key clicks later
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.timeOf(3).isEmpty(); }, 2000));
    EXPECT_EQ(editor.timeOf(3), SlotValue::fromNumber(3000));
}

TEST_F(TimingPass, CancelDuringThePassStopsAndClosesWithoutWriting) {
    window().txtFile->setText(editor.path(QStringLiteral("song.mp3")));
    start();
    pressAt(1);
    editor.player.clearCalls();
    editor.boxes.clear();
    editor.boxes.queue(MessageAnswer::Yes);  // discard the time just taken
    window().cmdCancel->click();
    EXPECT_EQ(titlesAsked(), QStringList{QStringLiteral("Discard changes")});
    EXPECT_TRUE(editor.player.calls().contains(QStringLiteral("stop")));
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), "<missing>");
}

}  // namespace
}  // namespace syllabeat::testing
