/*
 * Pins down the text conversion between UTF-16 and the ANSI code page, which is UTF-8 here.
 * Well-formed samples go through both directions with explicit lengths. Ill-formed text is then
 * converted twice, once leniently and once with the flag that refuses it. The remaining tests
 * cover measuring, buffers that are too small and rejected arguments. Failures are reported as a
 * result of 0 plus the thread's last error, so that error is cleared before the calls whose code
 * is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/windows.h"

namespace {

TEST(CodePage, TheAnsiCodePageIsUtf8) { EXPECT_EQ(GetACP(), CP_UTF8); }

struct Conversion {
    const char* name;
    std::u16string wide;
    std::string narrow;
};

// A failing case shows its name, not its bytes.
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public testing::TestWithParam<Conversion> {};

TEST_P(RoundTrip, ConvertsBothWays)
{
    const Conversion& c = GetParam();
    // Four spare characters filled with '#': a returned length that is too large brings filler
    // into the comparison instead of passing unnoticed.
    std::string narrow(c.narrow.size() + 4, '#');
    int bytes = WideCharToMultiByte(CP_ACP, 0, c.wide.data(), int(c.wide.size()), narrow.data(), int(narrow.size()),
                                    nullptr, nullptr);
    EXPECT_EQ(narrow.substr(0, bytes), c.narrow);

    std::u16string wide(c.wide.size() + 4, u'#');
    int units = MultiByteToWideChar(CP_ACP, 0, c.narrow.data(), int(c.narrow.size()), wide.data(), int(wide.size()));
    EXPECT_EQ(wide.substr(0, units), c.wide);
}

// The generator's names become part of the test names, so they must be unique and consist of
// letters, digits or underscores. The embedded zero needs explicit lengths on both strings, or the
// literal would end at "a".
INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip,
                         testing::Values(Conversion{"Ascii", u"bash", "bash"},
                                         Conversion{"TwoBytes", u"caf\u00e9", "caf\xc3\xa9"},
                                         Conversion{"ThreeBytes", u"\u6f22\u5b57", "\xe6\xbc\xa2\xe5\xad\x97"},
                                         Conversion{"SurrogatePair", u"\U0001F600", "\xf0\x9f\x98\x80"},
                                         Conversion{"EmbeddedNul", std::u16string(u"a\0b", 3), std::string("a\0b", 3)}),
                         [](const auto& info) { return info.param.name; });

TEST(WideCharToMultiByte, IllFormedTextBecomesReplacementCharactersUnlessRefused)
{
    const char16_t unpaired[] = {u'a', 0xD800, u'b', 0xDC00};
    char out[16] = {};
    // Each unpaired surrogate becomes the three bytes of U+FFFD: 1 + 3 + 1 + 3 = 8.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, unpaired, 4, out, sizeof out, nullptr, nullptr), 8);
    // The literal is split because a 'b' directly after \xbd would be read as another hex digit of
    // the escape.
    EXPECT_EQ(std::string(out, 8), "a\xef\xbf\xbd"
                                   "b\xef\xbf\xbd");

    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, unpaired, 4, out, sizeof out, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);

    WCHAR wide[16] = {};
    for (std::string bad :
         {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe6\xbc"}) { // overlong, surrogate, too big, cut
        SCOPED_TRACE(testing::PrintToString(bad));
        int units = MultiByteToWideChar(CP_UTF8, 0, bad.data(), int(bad.size()), wide, 16);
        // One replacement character per bad byte, not per sequence: the cut "\xe6\xbc" gives two.
        EXPECT_EQ(std::u16string(wide, units), std::u16string(bad.size(), u'\uFFFD'));
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bad.data(), int(bad.size()), wide, 16), 0);
    }
}

TEST(WideCharToMultiByte, MeasuresTerminatesAndNeverWritesWhatDoesNotFit)
{
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"caf\u00e9", -1, nullptr, 0, nullptr, nullptr), 6) << "with the NUL";

    char out[8];
    std::fill(std::begin(out), std::end(out), '#');
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"caf\u00e9", -1, out, 6, nullptr, nullptr), 6);
    EXPECT_STREQ(out, "caf\xc3\xa9");

    std::fill(std::begin(out), std::end(out), '#');
    SetLastError(0);
    // Four units need five bytes. The call must fail without writing even the "caf" that would
    // have fitted, so all eight fillers survive.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"caf\u00e9", 4, out, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(out, 8), std::string(8, '#'));
}

TEST(WideCharToMultiByte, RefusesBadArguments)
{
    char out[8];
    BOOL usedDefault = FALSE;
    struct Case {
        const char* name;
        UINT codePage;
        DWORD flags;
        int count;
        LPCSTR defaultChar;
        LPBOOL usedDefaultChar;
        DWORD error;
    };
    // Of the negative counts just -1, a zero-terminated text, is accepted. The default character
    // and its flag are refused because UTF-8 can encode every character and has no use for them.
    const Case cases[] = {
        {"code page 1252", 1252, 0, 1, nullptr, nullptr, ERROR_INVALID_PARAMETER},
        {"count 0", CP_ACP, 0, 0, nullptr, nullptr, ERROR_INVALID_PARAMETER},
        {"count below -1", CP_ACP, 0, -2, nullptr, nullptr, ERROR_INVALID_PARAMETER},
        {"default character", CP_ACP, 0, 1, "?", nullptr, ERROR_INVALID_PARAMETER},
        {"used default", CP_ACP, 0, 1, nullptr, &usedDefault, ERROR_INVALID_PARAMETER},
        {"unknown flag", CP_ACP, 0x400, 1, nullptr, nullptr, ERROR_INVALID_FLAGS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_EQ(WideCharToMultiByte(c.codePage, c.flags, u"a", c.count, out, 8, c.defaultChar, c.usedDefaultChar), 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

} // namespace
