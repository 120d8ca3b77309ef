/*
 * Runs a table of texts through WrapText with a measure of one unit per char, so that each
 * expected line can be checked by counting letters.
 */
#include <gtest/gtest.h>

#include "platform/user32/TextWrap.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TextWrap, BreaksAtLineEndsThenAtTheLastFittingBlank)
{
    // With width 9, "one two" measures 7 and fits while "one two three" measures 13, so the break
    // falls at the second blank.
    auto chars = [](std::string_view s) { return static_cast<int>(s.size()); };
    struct Case {
        const char* text;
        int width;
        Lines lines;
    } cases[] = {
        {"short", 10, {"short"}},
        {"one two three", 9, {"one two", "three"}},
        {"a\r\nb\n\n", 10, {"a", "b"}}, // CR dropped, trailing empty lines too
        {"\n", 10, {""}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}}, // a word wider than the line is cut
        {"Can't install driver Zavex : The system cannot find the file specified.",
         30,
         {"Can't install driver Zavex :", "The system cannot find the", "file specified."}},
        {"", 5, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zx::user32::WrapText(c.text, c.width, chars), c.lines) << c.text;
}

} // namespace
