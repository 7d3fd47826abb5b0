#include <gtest/gtest.h>

#include "editor/syllable_split.h"

namespace syllabeat::editor {
namespace {

TEST(SyllablesOf, SplitsScriptsWrittenWithoutSpacesAndKeepsTheRestWhole) {
    const struct {
        QString text;
        QStringList syllables;
    } cases[] = {
        // Scripts written with spaces: the text as it stands, spaces, hyphens and all.
        {QString(), {QString()}},
        {QStringLiteral("Hello\r\n"), {QStringLiteral("Hello\r\n")}},
        {QStringLiteral("Hel-lo wor ld\r\n"), {QStringLiteral("Hel-lo wor ld\r\n")}},
        {QStringLiteral("Привет мир"), {QStringLiteral("Привет мир")}},
        {QStringLiteral("안녕하세요"), {QStringLiteral("안녕하세요")}},
        // Japanese and Chinese: a syllable a character, the line end on the last.
        {QStringLiteral("さくら\r\n"), {QStringLiteral("さ"), QStringLiteral("く"), QStringLiteral("ら\r\n")}},
        {QStringLiteral("我爱你"), {QStringLiteral("我"), QStringLiteral("爱"), QStringLiteral("你")}},
        {QStringLiteral("ラーメン"),
         {QStringLiteral("ラ"), QStringLiteral("ー"), QStringLiteral("メ"), QStringLiteral("ン")}},
        // A kana and a combining dakuten, a character and a variation selector: one each.
        {QStringLiteral("か\u3099き"), {QStringLiteral("か\u3099"), QStringLiteral("き")}},
        {QStringLiteral("葛\U000E0100城"), {QStringLiteral("葛\U000E0100"), QStringLiteral("城")}},
        // Beyond the Basic Multilingual Plane.
        {QStringLiteral("𠮷野"), {QStringLiteral("𠮷"), QStringLiteral("野")}},
        // Small ya, yu, yo join the kana before; the small tsu is a syllable.
        {QStringLiteral("きょうって"),
         {QStringLiteral("きょ"), QStringLiteral("う"), QStringLiteral("っ"), QStringLiteral("て")}},
        {QStringLiteral("ジャズ"), {QStringLiteral("ジャ"), QStringLiteral("ズ")}},
        // Punctuation joins the syllable before, an opening bracket the one after.
        {QStringLiteral("はい、そう。"),
         {QStringLiteral("は"), QStringLiteral("い、"), QStringLiteral("そ"), QStringLiteral("う。")}},
        {QStringLiteral("好！吗？"), {QStringLiteral("好！"), QStringLiteral("吗？")}},
        {QStringLiteral("「愛」"), {QStringLiteral("「愛」")}},
        {QStringLiteral("「あい」だ"), {QStringLiteral("「あ"), QStringLiteral("い」"), QStringLiteral("だ")}},
        {QStringLiteral("…あ"), {QStringLiteral("…あ")}},
        // Mixed: runs of Latin letters and digits stay whole; a space joins the syllable before.
        {QStringLiteral("私はJohnです"),
         {QStringLiteral("私"), QStringLiteral("は"), QStringLiteral("John"), QStringLiteral("で"),
          QStringLiteral("す")}},
        {QStringLiteral("I love 東京 don't"),
         {QStringLiteral("I "), QStringLiteral("love "), QStringLiteral("東"), QStringLiteral("京 "),
          QStringLiteral("don't")}},
        {QStringLiteral("2024年"), {QStringLiteral("2024"), QStringLiteral("年")}},
    };
    for (const auto& c : cases) EXPECT_EQ(syllablesOf(c.text), c.syllables) << c.text.toStdString();
}

}  // namespace
}  // namespace syllabeat::editor
