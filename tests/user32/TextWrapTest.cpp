/*
 * Checks how text is split into lines no wider than a limit, with the measuring passed in as a
 * function so that no font is needed. One test measures bytes and tries the break rules, the other
 * counts characters to see that no UTF-8 sequence is split.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/user32/TextWrap.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TextWrap, BreaksAtLineEndsThenAtTheLastFittingBlank)
{
    // "one two three" is 13 wide against 9, so it breaks after "one two" and drops the blank.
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

TEST(TextWrap, CutsAWideWordBetweenCharacters)
{
    // A character a unit, as the cell font measures UTF-8.
    auto characters = [](std::string_view s) {
        // UTF-8 continuation bytes have 10 as their top bits and add no width.
        return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    // Six characters in ten bytes: the first line takes four characters, which are seven bytes.
    const Lines lines = zx::user32::WrapText("\xC3\xA9t\xC3\xA9\xC3\xA9t\xC3\xA9", 4, characters);
    EXPECT_EQ(lines, (Lines{"\xC3\xA9t\xC3\xA9\xC3\xA9", "t\xC3\xA9"}));
    EXPECT_EQ(zx::user32::WrapText("\xE2\x82\xAC\xE2\x82\xAC", 0, characters), (Lines{"\xE2\x82\xAC", "\xE2\x82\xAC"}))
        << "at least one whole character a line";
}

} // namespace
