// The conversions the windows lean on: twips to pixels, and the dialogs' filter form to Qt's.
#include <gtest/gtest.h>

#include <QStringList>

#include "ui/file_dialogs.h"
#include "ui/twips.h"

namespace {

using syllabeat::ui::qtNameFilters;
using syllabeat::ui::twipsToPixels;

TEST(Twips, RoundToTheNearestPixelOnBothSidesOfZero) {
    struct Case {
        int twips;
        int pixels;
    } const cases[] = {
        {0, 0}, {7, 0}, {8, 1}, {15, 1}, {6390, 426}, {1503, 100},
        // A control parked outside the window (the full-screen window's hidden button).
        {-5000, -333}, {-7, 0}, {-8, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips << " twips";
}

TEST(FileDialogFilter, EachChoiceMatchesItsExtensionInEitherLetterCase) {
    struct Case {
        const char* filter;
        QStringList expected;
    } const cases[] = {
        {"Syllabeat files (*.SBT)|*.SBT", {"Syllabeat files (*.SBT *.sbt)"}},
        {"MPEG Audio Layer 3 (*.MP3)|*.MP3|Windows Media Audio (*.WMA)|*.WMA|RIFF Waveform (*.WAV)|*.WAV",
         {"MPEG Audio Layer 3 (*.MP3 *.mp3)", "Windows Media Audio (*.WMA *.wma)", "RIFF Waveform (*.WAV *.wav)"}},
        // A pattern in mixed case keeps its own spelling beside the two plain ones.
        {"Songs|*.Kar;*.mid", {"Songs (*.Kar *.KAR *.kar *.mid *.MID)"}},
        // A description without a pattern after it is no choice.
        {"Dangling description", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(qtNameFilters(QString::fromLatin1(c.filter)), c.expected) << c.filter;
}

}  // namespace
