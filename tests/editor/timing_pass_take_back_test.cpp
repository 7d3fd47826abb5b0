// Backspace during the timing pass takes back the last NEXT SYLLABLE press, on the real
// engine (null output) and through real key events.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <vector>

#include "editor_fixture.h"
#include "media/audio_engine.h"

namespace syllabeat::testing {
namespace {

using editor::PassState;
using lyrics::SlotValue;
using ui::MessageAnswer;

class TakeBack : public ::testing::Test {
public:
    static media::EngineOptions nullOutput() {
        media::EngineOptions options;
        options.output = media::OutputKind::Null;
        return options;
    }
    TakeBack() : engine(media::createAudioEngine(nullOutput())) {
        editor.windowPlayer = engine.get();
        reopen();
    }
    // A fresh window with three syllables and a real audio file: a new song with no times,
    // or a loaded one whose lyrics file times them long after the presses to come.
    void reopen(bool loaded = false) {
        engine->stop();
        editor.state = {};
        editor.boxes.clear();
        if (loaded) {
            const QString audio = editor.path(QStringLiteral("song.wav"));
            QFile::remove(audio);
            ASSERT_TRUE(QFile::copy(QStringLiteral(SYLLABEAT_FIXTURES "/media/pcm16.wav"), audio));
            editor.writeFile(QStringLiteral("song.sbt"),
                             lyricsBytes("WAV", "Song", "2026", "Band", "Me",
                                         {{"one", " 5000 "}, {"two", " 6000 "}, {"three", " 7000 "}}));
            editor.open(audio);
            ASSERT_EQ(window().lstSylls->count(), 3);
        } else {
            editor.open();
            window().txtFile->setText(QStringLiteral(SYLLABEAT_FIXTURES "/media/pcm16.wav"));
            for (const char* s : {"one", "two", "three"}) {
                window().txtSyll->setText(QLatin1String(s));
                window().cmdAdd->click();
            }
        }
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    ~TakeBack() override { engine->stop(); }
    editor::EditorWindow& window() { return editor.window(); }
    void start() {
        editor.boxes.queue(MessageAnswer::Ok);
        window().cmdStart->click();
        ASSERT_EQ(window().passState(), PassState::Running);
    }
    // Presses Enter on NEXT SYLLABLE a moment after the song has played on.
    void press() {
        QTest::qWait(20);
        QTest::keyClick(window().cmdNext, Qt::Key_Return);
    }
    void backspace() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace); }
    std::vector<SlotValue> times() const { return {editor.timeOf(1), editor.timeOf(2), editor.timeOf(3)}; }
    static QString entryOf(const char* text, const SlotValue& time) {
        if (time.isEmpty()) return QLatin1String(text);
        return QStringLiteral("%1\t\t%2 ms").arg(QLatin1String(text)).arg(static_cast<qint64>(*lyrics::AsNumber(time)));
    }
    QStringList entriesOf(const std::vector<SlotValue>& t) const {
        return {entryOf("one", t[0]), entryOf("two", t[1]), entryOf("three", t[2])};
    }
    std::unique_ptr<media::MediaPlayer> engine;
    EditorFixture editor;
};

struct TakeBackRow {
    const char* name;
    bool loaded;  // the syllables come from a lyrics file that times them
};

TEST_F(TakeBack, EachBackspaceGivesTheSyllableItsTimeBeforeThePressDownToTheFirst) {
    for (const TakeBackRow& row : {TakeBackRow{"a new song: the syllables had no time", false},
                                   TakeBackRow{"a loaded song: its times come back", true}}) {
        SCOPED_TRACE(row.name);
        reopen(row.loaded);
        const std::vector<SlotValue> before = times();
        start();
        std::vector<std::vector<SlotValue>> afterPress{before};
        for (int i = 0; i < 3; ++i) {
            press();
            afterPress.push_back(times());
        }
        for (int slot = 1; slot <= 3; ++slot) {
            ASSERT_TRUE(afterPress[3][slot - 1].isNumber());
            EXPECT_NE(afterPress[3][slot - 1], before[slot - 1]);
        }
        for (int pressesLeft = 2; pressesLeft >= 0; --pressesLeft) {
            SCOPED_TRACE(pressesLeft);
            backspace();
            EXPECT_EQ(times(), afterPress[pressesLeft]);
            EXPECT_EQ(editor.entries(), entriesOf(afterPress[pressesLeft]));
            EXPECT_EQ(editor.state.SylPos, pressesLeft);
            EXPECT_EQ(window().selectedEntry(), std::max(pressesLeft - 1, 0));
        }
        // One too many: nothing left to take back, and nothing asked.
        editor.boxes.clear();
        backspace();
        EXPECT_EQ(times(), before);
        EXPECT_EQ(editor.entries(), entriesOf(before));
        EXPECT_EQ(editor.state.SylPos, 0);
        EXPECT_EQ(window().selectedEntry(), 0);
        EXPECT_TRUE(editor.boxes.asked().empty());
        EXPECT_EQ(window().passState(), PassState::Running);

        // The pass goes on from the first syllable.
        press();
        EXPECT_TRUE(editor.timeOf(1).isNumber());
        EXPECT_NE(editor.timeOf(1), before[0]);
        EXPECT_EQ(editor.timeOf(2), before[1]);
        EXPECT_EQ(editor.state.SylPos, 1);
    }
}

TEST_F(TakeBack, BackspaceInTheSyllableBoxEditsTheBoxAndTakesNothingBack) {
    start();
    press();
    const SlotValue timed = editor.timeOf(1);
    window().txtSyll->setFocus();
    QTest::keyClicks(window().txtSyll, QStringLiteral("ab"));
    QTest::keyClick(window().txtSyll, Qt::Key_Backspace);
    EXPECT_EQ(window().txtSyll->text(), QStringLiteral("a"));
    EXPECT_EQ(editor.timeOf(1), timed);
    EXPECT_EQ(editor.state.SylPos, 1);
}

TEST_F(TakeBack, BackspaceInTheListTakesBackAndAfterDoneDoesNothing) {
    start();
    press();
    press();
    const SlotValue first = editor.timeOf(1);
    window().lstSylls->setFocus();
    QTest::keyClick(window().lstSylls, Qt::Key_Backspace);
    EXPECT_TRUE(editor.timeOf(2).isEmpty());
    EXPECT_EQ(editor.state.SylPos, 1);

    window().cmdStart->click();  // Done
    window().lstSylls->setFocus();
    QTest::keyClick(window().lstSylls, Qt::Key_Backspace);
    EXPECT_EQ(editor.timeOf(1), first);
    EXPECT_EQ(editor.state.SylPos, 1);
}

TEST_F(TakeBack, ADeletionForgetsThePressesWhoseSlotsMoved) {
    start();
    press();
    press();
    window().lstSylls->setCurrentRow(0);
    editor.boxes.queue(MessageAnswer::Yes);
    window().cmdDel->click();
    const SlotValue two = editor.timeOf(1);  // "two", moved into slot 1
    const int sylPos = editor.state.SylPos;
    window().cmdNext->setFocus();
    backspace();
    EXPECT_EQ(editor.timeOf(1), two);
    EXPECT_EQ(editor.state.SylPos, sylPos);
}

}  // namespace
}  // namespace syllabeat::testing
