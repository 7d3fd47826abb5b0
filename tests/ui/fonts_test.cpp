// The faces the windows ask for, on a Linux desktop that has none of them: each resolves to
// the installed face it stands for, and the lyrics of every script find real glyphs.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QStringList>

namespace {

struct Substitute {
    const char* asked;
    const char* shown;
};

// The test main installs the program's substitutes, as main() does. Fonts that cover more
// scripts (Noto) are installed beside these and must not take their place.
TEST(FontSubstitutes, EachAskedFaceIsShownInTheFaceItStandsFor) {
    for (const Substitute& s : {Substitute{"Arial", "Liberation Sans"}, Substitute{"MS Sans Serif", "Liberation Sans"},
                                Substitute{"Trebuchet MS", "DejaVu Sans"}}) {
        SCOPED_TRACE(s.asked);
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(s.asked))).family(), QString::fromLatin1(s.shown));
    }
}

struct ScriptSample {
    const char* name;
    QFontDatabase::WritingSystem system;
    const char* text;  // UTF-8
};

const ScriptSample kScripts[] = {
    {"Russian", QFontDatabase::Cyrillic, "Калинка"},
    {"Greek", QFontDatabase::Greek, "Καλημέρα"},
    {"Hebrew", QFontDatabase::Hebrew, "שלום"},
    {"Arabic", QFontDatabase::Arabic, "مرحبا"},
    {"Hindi", QFontDatabase::Devanagari, "नमस्ते"},
    {"Chinese", QFontDatabase::SimplifiedChinese, "月亮代表我的心"},
    {"Japanese", QFontDatabase::Japanese, "さくらさくら"},
    {"Korean", QFontDatabase::Korean, "아리랑"},
};

// Every script has an installed face, and the full-screen face shows its characters through
// the fallback rather than as empty boxes.
TEST(ScriptFonts, EveryScriptHasAFaceWithItsGlyphs) {
    for (const ScriptSample& s : kScripts) {
        SCOPED_TRACE(s.name);
        const QStringList families = QFontDatabase::families(s.system);
        ASSERT_FALSE(families.isEmpty()) << "no installed face writes this script";
        const QString text = QString::fromUtf8(s.text);
        bool covered = false;
        for (const QString& family : families) {
            const QFontMetrics metrics{QFont(family)};
            bool all = true;
            for (const uint c : text.toUcs4()) all = all && metrics.inFontUcs4(c);
            if (all) {
                covered = true;
                break;
            }
        }
        EXPECT_TRUE(covered) << "no face holds every character of " << s.text;
    }
}

}  // namespace
