// UTF-8 text into the code page: compatibility forms folded to what the code page holds,
// characters it holds left alone, and the first character with no equivalent named.
#include <gtest/gtest.h>

#include "interchange/code_page_fold.h"

namespace syllabeat::interchange::detail {
namespace {

struct FoldCase {
    const char* name;
    std::string utf8;
    std::string bytes;  // 8-bit
    std::vector<std::pair<std::string, std::string>> replaced;
};

TEST(FoldToCodePage, ReplacesCompatibilityFormsAndKeepsWhatTheCodePageHolds) {
    const FoldCase cases[] = {
        {"plain text", "Hello", "Hello", {}},
        {"code page letters stay", "caf\xC3\xA9 \xC2\xBD \xE2\x82\xAC \xC2\xB2", "caf\xE9 \xBD \x80 \xB2", {}},
        {"a no-break space stays",
         "a\xC2\xA0"
         "b",
         "a\xA0"
         "b",
         {}},
        {"full-width exclamation mark", "Hey\xEF\xBC\x81", "Hey!", {{"\xEF\xBC\x81", "!"}}},
        {"full-width letters", "\xEF\xBC\xA8\xEF\xBD\x89", "Hi", {{"\xEF\xBC\xA8", "H"}, {"\xEF\xBD\x89", "i"}}},
        {"em space and ideographic space",
         "a\xE2\x80\x83"
         "b\xE3\x80\x80"
         "c",
         "a b c",
         {{"\xE2\x80\x83", " "}, {"\xE3\x80\x80", " "}}},
        {"ligature",
         "\xEF\xAC\x81"
         "ne",
         "fine",
         {{"\xEF\xAC\x81", "fi"}}},
        {"letter and combining accent", "Cafe\xCC\x81", "Caf\xE9", {{"e\xCC\x81", "\xC3\xA9"}}},
        {"full-width digit", "\xEF\xBC\x95", "5", {{"\xEF\xBC\x95", "5"}}},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        const lyrics::Result<FoldedText> folded = foldToCodePage(c.utf8);
        ASSERT_TRUE(folded.ok()) << folded.error();
        EXPECT_FALSE(folded->unfit);
        EXPECT_EQ(folded->bytes, c.bytes);
        ASSERT_EQ(folded->replaced.size(), c.replaced.size());
        for (std::size_t i = 0; i < c.replaced.size(); ++i) {
            EXPECT_EQ(folded->replaced[i].from, c.replaced[i].first);
            EXPECT_EQ(folded->replaced[i].to, c.replaced[i].second);
        }
    }
}

TEST(FoldToCodePage, NamesTheFirstCharacterWithoutAnEquivalent) {
    const std::pair<std::string, char32_t> cases[] = {
        {"\xEF\xBC\xA8\xE6\x97\xA5\xE6\x9C\xAC", U'\u65E5'},  // Ｈ日本: Ｈ folds, 日 does not
        {"ok \xF0\x9F\x98\x80", U'\U0001F600'},               // an emoji
        {"x\xCC\x81", U'\u0301'},                             // no precomposed x with an acute: the accent is named
        {"\xE2\x89\x88", U'\u2248'},                          // ≈ has no compatibility form
    };
    for (const auto& [utf8, codePoint] : cases) {
        const lyrics::Result<FoldedText> folded = foldToCodePage(utf8);
        ASSERT_TRUE(folded.ok()) << folded.error();
        ASSERT_TRUE(folded->unfit) << utf8;
        EXPECT_EQ(*folded->unfit, codePoint) << utf8;
    }
}

TEST(FoldToCodePage, RefusesMalformedUtf8) {
    const lyrics::Result<FoldedText> folded = foldToCodePage("bad \xC3");
    ASSERT_FALSE(folded.ok());
    EXPECT_NE(folded.error().find("not valid UTF-8 (at byte 5)"), std::string::npos) << folded.error();
}

TEST(DescribeReplaced, NamesEveryCodePoint) {
    EXPECT_EQ(describeReplaced("\xEF\xBC\x81"), "\"\xEF\xBC\x81\" (U+FF01)");
    EXPECT_EQ(describeReplaced("e\xCC\x81"), "\"e\xCC\x81\" (U+0065 U+0301)");
}

}  // namespace
}  // namespace syllabeat::interchange::detail
