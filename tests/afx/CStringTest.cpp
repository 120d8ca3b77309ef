/*
 * Checks the string class through its C string view: slicing, formatting, direct buffer access,
 * joining and comparing. Each test builds its own strings and shares no state, so they can run in
 * any order. The one call order that matters is GetBuffer, write, then ReleaseBuffer, which
 * settles the length again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/afx/CString.h"

namespace {

TEST(CString, SlicesClampOutOfRangeArguments)
{
    // A negative start counts as 0 and leaves the count alone, so Mid(-2, 2) gives "ab"; Mid(5, 9)
    // has one character left and gives "f".
    const CString s("abcdef");
    struct Case {
        CString got;
        const char* want;
    } cases[] = {
        {s.Left(2), "ab"},       {s.Left(99), "abcdef"}, {s.Left(-1), ""},   {s.Right(2), "ef"},
        {s.Right(99), "abcdef"}, {s.Mid(4), "ef"},       {s.Mid(9), ""},     {s.Mid(1, 3), "bcd"},
        {s.Mid(-2, 2), "ab"},    {s.Mid(5, 9), "f"},     {s.Mid(2, -1), ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.got, c.want);
}

TEST(CString, FormatReplacesAndHandlesLongTexts)
{
    CString s("old");
    s.Format("%s (errorcode = %d)", "The system cannot find the file specified.", -2);
    EXPECT_STREQ(s, "The system cannot find the file specified. (errorcode = -2)");
    std::string longText(5000, 'x');
    s.Format("%s!", longText.c_str());
    EXPECT_EQ(s.GetLength(), 5001);
    s.Format("%d:%d.%d'%3d", 9, 5, 3, 7);
    EXPECT_STREQ(s, "9:5.3'  7");
}

TEST(CString, BufferRoundTrip)
{
    CString s("ab");
    char* buffer = s.GetBuffer(10);
    std::strcpy(buffer, "hello");
    // With no argument the length comes from the terminator: 5, not the 10 asked for.
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "hello");
    EXPECT_EQ(s.GetLength(), 5);
    s.GetBuffer(3);
    // A given length wins over the terminator and cuts "hello" to "he".
    s.ReleaseBuffer(2);
    EXPECT_STREQ(s, "he");
}

TEST(CString, ConcatenationAndComparison)
{
    CString a("Can't install driver Zavex : ");
    CString b = a + "text" + '!';
    EXPECT_STREQ(b, "Can't install driver Zavex : text!");
    a += CString("x");
    EXPECT_TRUE(a == "Can't install driver Zavex : x");
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("b") > "a");
    // The cast selects the pointer constructor; null makes an empty string.
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_EQ(CString("Ab").CompareNoCase("aB"), 0);
    b.Empty();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_STREQ(b, "");
}

} // namespace
