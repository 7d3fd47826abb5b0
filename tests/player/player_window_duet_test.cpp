// A merged duet in both lyrics boxes, through the real engine on the null output: the second
// singer's lines in their own colours, not yet sung and sung, the first singer's and the lines
// both sing in the boxes' own; a screen reader told which singer sings each line.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QImage>

#include "../media/generated_wav.h"
#include "media/audio_engine.h"
#include "player_window_fixture.h"
#include "ui/singer_colours.h"

namespace syllabeat::testing {
namespace {

// 250 ms a beat from 500 ms: "Sun" 500, "ny" 1000, "Rain" 1500, "y" 2000, "day" 2500 and the
// line both sing, "Both", at 4500.
constexpr char kDuet[] =
    "#TITLE:Weather\n#ARTIST:Two\n#BPM:60\n#GAP:500\n"
    "P1\n: 0 2 0 Sun\n: 2 2 0  ny\n- 4\n: 16 2 0 Both\n"
    "P2\n: 4 2 0 Rain\n: 6 2 0  y\n: 8 2 0  day\n- 10\n: 16 2 0 Both\nE\n";
// Lyrics offsets in "Sun ny\r\nRain y day\r\nBoth\r\n".
struct Word {
    long from;
    long to;
};
constexpr Word kSunny{0, 6};
constexpr Word kRain{8, 12};
constexpr long kY = 13;  // "y ", two characters
constexpr Word kDay{15, 18};
constexpr Word kBoth{20, 24};

constexpr char kSolo[] = "#TITLE:Solo\n#BPM:60\n#GAP:500\n: 0 2 0 Dry\n: 2 2 0  day\n- 4\n: 6 2 0 Wind\nE\n";

class DuetWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<media::MediaPlayer> engine;
    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<player::PlayerWindow> window;
    QTemporaryDir dir;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        media::EngineOptions options;
        options.output = media::OutputKind::Null;
        engine = media::createAudioEngine(options);
        window = std::make_unique<player::PlayerWindow>(*engine, dialogs, boxes);
        window->setExitHandler([] {});
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override { window.reset(); }

    // The UltraStar file and a WAV of the same name beside it; its full name.
    QString writeSong(const QString& stem, const char* text) {
        const QString name = dir.filePath(stem + QStringLiteral(".txt"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        EXPECT_TRUE(media::testing::writeWav(dir.filePath(stem + QStringLiteral(".wav")), {{6.0, 0.2, 0.2, 440}}));
        return name;
    }
    // Types the name into the file box, as a user does: the song is shown as it is typed.
    void typeName(const QString& name) {
        window->txtFile->clear();
        QTest::keyClicks(window->txtFile, name);
    }
    // Plays until the highlight selects "y " in the second singer's line, then pauses there.
    void pauseAtY(ui::LyricsBox& box) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.selectionStart() == kY && box.selectionLength() == 2; }, 8000))
            << box.selectionStart();
        window->cmdStart->click();
        ASSERT_EQ(engine->playState(), media::kPaused);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.sung().start == kY; }, 5000)) << box.sung().start;
        QCoreApplication::processEvents();
    }
};

// The colours ink can be drawn in; the share of the ink of a word's characters nearest to one.
struct Inks {
    QColor background;
    std::vector<QColor> colours;
};

double distance(QRgb p, const QColor& c) {
    const int r = qRed(p) - c.red(), g = qGreen(p) - c.green(), b = qBlue(p) - c.blue();
    return std::sqrt(double(r * r + g * g + b * b));
}

double inkShare(ui::LyricsBox& box, Word word, const QColor& colour, const Inks& inks) {
    QTextCursor cursor(box.document());
    cursor.setPosition(box.documentPosition(word.from));
    const QRect left = box.cursorRect(cursor);
    cursor.setPosition(box.documentPosition(word.to));
    const QRect right = box.cursorRect(cursor);
    const QRect chars(left.left() + 1, left.top(), right.left() - left.left() - 2, left.height());
    const QImage image = box.viewport()->grab().toImage();
    int matching = 0, ink = 0;
    for (int y = chars.top(); y <= chars.bottom(); ++y) {
        for (int x = chars.left(); x <= chars.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const QColor* nearest = nullptr;
            for (const QColor& c : inks.colours) {
                if (nearest == nullptr || distance(p, c) < distance(p, *nearest)) nearest = &c;
            }
            // Only the strokes' own pixels: not the background nor the edges blended into it.
            if (distance(p, *nearest) > 70 || distance(p, *nearest) * 2 > distance(p, inks.background)) continue;
            ++ink;
            if (*nearest == colour) ++matching;
        }
    }
    return ink == 0 ? -1.0 : double(matching) / ink;
}

Inks inksOf(const ui::LyricsBox& box) {
    const ui::SingerLook second = ui::secondSingerLook();
    return {
        box.palette().color(QPalette::Active, QPalette::Base),
        {box.palette().color(QPalette::Active, QPalette::Text), box.sungColours().text, second.text, second.sung.text}};
}

struct Expected {
    const char* what;
    Word word;
    QColor colour;
};

void expectColours(ui::LyricsBox& box, const std::vector<Expected>& cases) {
    const Inks inks = inksOf(box);
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.what);
        const double share = inkShare(box, c.word, c.colour, inks);
        EXPECT_GT(share, 0.9) << "in " << box.objectName().toStdString();
    }
}

TEST_F(DuetWindowTest, TheSecondSingersLinesShowAndFillInTheirOwnColours) {
    typeName(writeSong(QStringLiteral("weather"), kDuet));
    ui::LyricsBox& box = *window->lblLyrics;
    ASSERT_EQ(box.lyricsText(), "Sun ny\r\nRain y day\r\nBoth\r\n");
    const QColor text = box.palette().color(QPalette::Active, QPalette::Text);
    const ui::SingerLook second = ui::secondSingerLook();
    expectColours(box, {{"the first singer's line", kSunny, text},
                        {"the second singer's line", kRain, second.text},
                        {"the second singer's line", kDay, second.text},
                        {"the line both sing", kBoth, text}});

    window->cmdStart->click();
    pauseAtY(box);
    expectColours(box, {{"the first singer's line, sung", kSunny, box.sungColours().text},
                        {"the second singer's syllable sung", kRain, second.sung.text},
                        {"the second singer's syllable to come", kDay, second.text},
                        {"the line both sing, to come", kBoth, text}});
}

TEST_F(DuetWindowTest, FullScreenShowsTheSingersInTheSameColours) {
    typeName(writeSong(QStringLiteral("weather"), kDuet));
    window->cmdFullScreen->click();  // plays the song the file box names
    player::FullScreenWindow& full = *window->fullScreenIfMade();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&full));
    ui::LyricsBox& box = *full.lblFullLyrics;
    pauseAtY(box);
    const ui::SingerLook second = ui::secondSingerLook();
    expectColours(box, {{"the first singer's line, sung", kSunny, box.sungColours().text},
                        {"the second singer's syllable sung", kRain, second.sung.text},
                        {"the second singer's syllable to come", kDay, second.text},
                        {"the line both sing, to come", kBoth, box.palette().color(QPalette::Active, QPalette::Text)}});
}

TEST_F(DuetWindowTest, ASongOfOneSingerAfterADuetKeepsTheBoxesOwnColours) {
    const QString solo = writeSong(QStringLiteral("solo"), kSolo);
    const QString duet = writeSong(QStringLiteral("weather"), kDuet);
    typeName(solo);
    window->fullScreen().lblFullLyrics->resize(600, 300);  // laid out, though not shown
    QCoreApplication::processEvents();
    const QImage before = window->lblLyrics->viewport()->grab().toImage();
    const QImage fullBefore = window->fullScreen().lblFullLyrics->viewport()->grab().toImage();
    // Left with the selection in the second singer's line.
    typeName(duet);
    window->cmdStart->click();
    pauseAtY(*window->lblLyrics);
    typeName(solo);
    ASSERT_EQ(window->lblLyrics->lyricsText(), "Dry day\r\nWind\r\n");
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->lblLyrics->viewport()->grab().toImage() == before) << "the player's box looks otherwise";
    EXPECT_TRUE(window->fullScreen().lblFullLyrics->viewport()->grab().toImage() == fullBefore)
        << "full screen's box looks otherwise";
    ui::LyricsBox& box = *window->lblLyrics;
    expectColours(box, {{"the song's only singer", {0, 7}, box.palette().color(QPalette::Active, QPalette::Text)}});
}

TEST_F(DuetWindowTest, AScreenReaderIsToldWhichSingerSingsEachLine) {
    typeName(writeSong(QStringLiteral("weather"), kDuet));
    struct Case {
        long offset;
        QString attributes;
        Word run;
        QString words;
    };
    const Case cases[] = {
        {1, QStringLiteral("singer:1;"), {0, 7}, QStringLiteral("Sun ny\n")},
        {9, QStringLiteral("singer:2;"), {7, 18}, QStringLiteral("Rain y day\n")},
        {21, QStringLiteral("singer:both;"), {18, 23}, QStringLiteral("Both\n")},
    };
    for (ui::LyricsBox* box : {window->lblLyrics, window->fullScreen().lblFullLyrics}) {
        SCOPED_TRACE(box->objectName().toStdString());
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
        ASSERT_NE(text, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.offset);
            int start = -1, end = -1;
            const int position = box->documentPosition(c.offset);
            EXPECT_EQ(text->attributes(position, &start, &end), c.attributes);
            EXPECT_EQ(start, c.run.from);
            EXPECT_EQ(end, c.run.to);
            EXPECT_EQ(text->text(start, end), c.words);
        }
    }
    // A song of one singer names none.
    typeName(writeSong(QStringLiteral("solo"), kSolo));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(window->lblLyrics)->textInterface();
    int start = -1, end = -1;
    EXPECT_EQ(text->attributes(2, &start, &end), QString());
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, text->characterCount());
}

TEST_F(DuetWindowTest, TheSecondSingersColoursReadOnBothBoxesBackgrounds) {
    const ui::SingerLook second = ui::secondSingerLook();
    for (ui::LyricsBox* box : {window->lblLyrics, window->fullScreen().lblFullLyrics}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QPalette p = box->palette();
        const QColor background = p.color(QPalette::Active, QPalette::Base);
        EXPECT_GE(ui::contrastRatio(second.text, background), 4.5);
        EXPECT_GE(ui::contrastRatio(second.sung.text, background), 4.5);
        // Large text's contrast on the selection, as the first singer's pale yellow has.
        EXPECT_GE(ui::contrastRatio(second.sung.light, p.color(QPalette::Active, QPalette::Highlight)), 2.5);
        // Apart from each other and from the first singer's.
        EXPECT_NE(second.text, p.color(QPalette::Active, QPalette::Text));
        EXPECT_NE(second.sung.text, box->sungColours().text);
    }
}

}  // namespace
}  // namespace syllabeat::testing
