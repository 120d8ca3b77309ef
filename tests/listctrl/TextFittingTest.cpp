#include "listctrl/TextFitting.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Every character, the terminating zero included, is 8 pixels wide: the
// terminal renderer's cell width.
class FixedWidthMeasurer : public TextMeasurer {
public:
    int Extent(LPCSTR, int count) const override
    {
        ++calls;
        return 8 * count;
    }
    mutable int calls = 0;
};

struct FitCase {
    const char* text;
    int cxAvailable;
    int cxMargin;
    const char* expected;
    bool shortened;
};

TEST(FitTextToExtent, ShortensOnlyWhatDoesNotFit)
{
    const FitCase cases[] = {
        {"", 0, 12, "", false},
        {"abcd", 36, 4, "abcd", false},        // extent + margin equals the width: kept
        {"abcd", 35, 4, "a...", true},         // one pixel less: shortened
        {"abcdefghij", 60, 12, "ab...", true}, // the suffix is measured as four characters
        {"abcdefghij", 68, 12, "abc...", true},
        {"W", 10, 12, "W...", true},    // one character that does not fit gets longer
        {"abcdef", 5, 4, "a...", true}, // not even one character fits: the first stays
        {"abcdef", 0, 12, "a...", true},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.cxAvailable));
        FixedWidthMeasurer measurer;
        std::array<char, 263> buffer{};
        LPCSTR result = FitTextToExtent(c.text, c.cxAvailable, c.cxMargin, measurer, buffer);
        EXPECT_STREQ(result, c.expected);
        EXPECT_EQ(result != c.text, c.shortened);
        if (c.shortened) {
            EXPECT_EQ(result, buffer.data());
        }
    }
}

TEST(FitTextToExtent, MeasuresOncePerDroppedCharacterFromTheEnd)
{
    std::array<char, 263> buffer{};
    FixedWidthMeasurer fits;
    FitTextToExtent("abcdefghij", 200, 12, fits, buffer);
    EXPECT_EQ(fits.calls, 1);

    // Whole text, suffix, then prefixes of 9, 8, ..., 2 characters.
    FixedWidthMeasurer shortens;
    FitTextToExtent("abcdefghij", 60, 12, shortens, buffer);
    EXPECT_EQ(shortens.calls, 1 + 1 + 8);
}

TEST(FitTextToExtent, TextLongerThanTheBufferStaysInsideIt)
{
    const std::string text(400, 'x');
    std::array<char, 263> buffer{};
    FixedWidthMeasurer measurer;
    LPCSTR result = FitTextToExtent(text.c_str(), 8 * 399, 0, measurer, buffer);
    EXPECT_EQ(std::string(result), std::string(259, 'x') + "...");
}

TEST(FitTextToExtent, MeasuresWithTheGivenFont)
{
    // Narrow "i", wide "W": the prefix kept depends on the real extents.
    class ProportionalMeasurer : public TextMeasurer {
    public:
        int Extent(LPCSTR text, int count) const override
        {
            int cx = 0;
            for (int i = 0; i < count; ++i)
                cx += text[i] == 'W' ? 12 : text[i] == 'i' ? 3 : 7;
            return cx;
        }
    } measurer;
    std::array<char, 263> buffer{};
    EXPECT_STREQ(FitTextToExtent("iiiiWWWW", 60, 4, measurer, buffer), "iiiiW...");
}

// Every character 8 pixels, as a cell screen measures: a character is
// its UTF-8 sequence, not a byte.
class CharacterMeasurer : public TextMeasurer {
public:
    int Extent(LPCSTR text, int count) const override
    {
        int characters = 0;
        for (int i = 0; i < count; ++i)
            characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        return 8 * characters;
    }
};

TEST(FitTextToExtent, DropsWholeCharactersNeverBytesOfOne)
{
    const FitCase cases[] = {
        // "slé" and "é": two bytes of UTF-8 for the é.
        {"sl\xC3\xA9", 36, 12, "sl\xC3\xA9", false},
        {"\xC3\xA9t\xC3\xA9\xC3\xA9t\xC3\xA9", 52, 12, "\xC3\xA9...", true}, // one character with the dots
        {"ab\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 68, 12, "ab\xC3\xA9...", true}, // three
        {"\xE2\x82\xAC\xE2\x82\xAC", 10, 12, "\xE2\x82\xAC...", true}, // the first character stays whole
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.cxAvailable));
        CharacterMeasurer measurer;
        std::array<char, 263> buffer{};
        EXPECT_STREQ(FitTextToExtent(c.text, c.cxAvailable, c.cxMargin, measurer, buffer), c.expected);
    }
}

TEST(FitTextToExtent, ABufferCutInsideACharacterKeepsOnlyWholeOnes)
{
    // 300 two-byte characters: the buffer holds 259 bytes, 129 characters and half of one.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "\xC3\xA9";
    std::array<char, 263> buffer{};
    CharacterMeasurer measurer;
    const std::string result = FitTextToExtent(text.c_str(), 8 * 299, 0, measurer, buffer);
    EXPECT_EQ(result.size(), 2u * 129 + 3);
    EXPECT_EQ(result.substr(result.size() - 3), "...");
}

} // namespace
