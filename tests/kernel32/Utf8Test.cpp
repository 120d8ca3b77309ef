// The one UTF-8 decoder: what each sequence reads as, and where characters
// start, whichever way a text is walked.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel32/Utf8.h"

namespace {

using namespace zx::kernel32;

TEST(Utf8Test, DecodesWellFormedSequencesAndReadsEveryOtherByteAsOneReplacement)
{
    struct Case {
        const char* what;
        std::string_view bytes;
        char32_t value;
        std::size_t length;
        bool wellFormed;
    } cases[] = {
        {"ASCII", "a", U'a', 1, true},
        {"a zero is a character", std::string_view("\0", 1), 0, 1, true},
        {"two bytes", "\xC3\xA9", U'\u00E9', 2, true},
        {"three bytes", "\xE2\x82\xAC", U'\u20AC', 3, true},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4, true},
        {"cut at the end", "\xE2\x82", kReplacementCharacter, 1, false},
        {"a stray continuation", "\xA9", kReplacementCharacter, 1, false},
        {"a lead before ASCII", "\xC3x", kReplacementCharacter, 1, false},
        {"overlong", "\xC0\xAF", kReplacementCharacter, 1, false},
        {"an encoded surrogate", "\xED\xA0\x80", kReplacementCharacter, 1, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kReplacementCharacter, 1, false},
        {"no lead byte at all", "\xFF", kReplacementCharacter, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Utf8Character decoded = DecodeUtf8(c.bytes, 0);
        EXPECT_EQ(decoded.value, c.value);
        EXPECT_EQ(decoded.length, c.length);
        EXPECT_EQ(decoded.wellFormed, c.wellFormed);
    }
}

TEST(Utf8Test, WalkingBackwardsFindsTheStartsThatWalkingForwardsDoes)
{
    // Well-formed characters of every length mixed with ill-formed bytes
    // that look like parts of them.
    const std::string text = "a\xC3\xA9\xA9\xE2\x82\xAC\xE2\x82z\xF0\x9F\x98\x80\xC3";
    std::vector<std::size_t> forwards;
    for (std::size_t i = 0; i < text.size(); i = NextCharacter(text, i))
        forwards.push_back(i);
    EXPECT_EQ(forwards, (std::vector<std::size_t>{0, 1, 3, 4, 7, 8, 9, 10, 14}));

    std::vector<std::size_t> backwards;
    for (std::size_t i = text.size(); i > 0;) {
        i = PreviousCharacter(text, i);
        backwards.insert(backwards.begin(), i);
    }
    EXPECT_EQ(backwards, forwards);

    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t start = CharacterStart(text, at);
        EXPECT_LE(start, at);
        EXPECT_GT(NextCharacter(text, start), at) << "the character at " << at << " starts at " << start;
        EXPECT_NE(std::find(forwards.begin(), forwards.end(), start), forwards.end()) << at;
    }
    EXPECT_EQ(NextCharacter(text, text.size()), text.size());
    EXPECT_EQ(PreviousCharacter(text, 0), 0u);
}

TEST(Utf8Test, EncodesWhatItDecodes)
{
    for (char32_t value : {U'a', U'\u00E9', U'\u07FF', U'\u0800', U'\u20AC', U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
        std::string bytes;
        AppendUtf8(bytes, value);
        const Utf8Character decoded = DecodeUtf8(bytes, 0);
        EXPECT_TRUE(decoded.wellFormed) << static_cast<unsigned>(value);
        EXPECT_EQ(decoded.value, value);
        EXPECT_EQ(decoded.length, bytes.size());
    }
}

} // namespace
