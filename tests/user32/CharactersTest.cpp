// Stepping through ANSI (UTF-8) text a character at a time.
#include <gtest/gtest.h>

#include "platform/user32/user32.h"

namespace {

TEST(CharactersTest, CharNextAndCharPrevStepOverWholeCharacters)
{
    const char text[] = "a\xC3\xA9\xE2\x82\xAC\xA9z";
    // a, é, €, a stray byte, z: where each starts.
    const int starts[] = {0, 1, 3, 6, 7, 8};
    const char* p = text;
    for (int i = 1; i < 6; ++i) {
        p = CharNextA(p);
        EXPECT_EQ(p - text, starts[i]);
    }
    EXPECT_EQ(CharNextA(p), p) << "the terminator stays put";
    for (int i = 4; i >= 0; --i) {
        p = CharPrevA(text, p);
        EXPECT_EQ(p - text, starts[i]);
    }
    EXPECT_EQ(CharPrevA(text, text), text) << "never before the start";

    const char cut[] = "x\xE2\x82";
    EXPECT_EQ(CharNextA(cut + 1) - cut, 2) << "a sequence the terminator cuts is one byte a character";
}

} // namespace
