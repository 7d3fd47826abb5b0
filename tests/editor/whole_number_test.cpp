#include <gtest/gtest.h>

#include "editor/whole_number.h"

namespace syllabeat::editor {
namespace {

TEST(WholeNumber, RoundsToNearestWithHalvesToEven) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"1500", 1500},
        {"1500.4", 1500},
        {"1500.5", 1500},
        {"1501.5", 1502},
        {"2.5", 2},
        {"-3.5", -4},
        {" 7 ", 7},
        {"0", 0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12x", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeNumberOf(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(WholeNumber, ANeighbourWithoutTimeReadsAsZero) {
    EXPECT_EQ(wholeNumberOrZero(QString()), 0);
    EXPECT_EQ(wholeNumberOrZero(QStringLiteral("800")), 800);
    EXPECT_EQ(wholeNumberOrZero(QStringLiteral("abc")), std::nullopt);
}

}  // namespace
}  // namespace syllabeat::editor
