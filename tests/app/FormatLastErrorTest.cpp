#include <gtest/gtest.h>

#include "app/lasterror/FormatLastError.h"

namespace {

CString FormatCode(DWORD code)
{
    SetLastError(code);
    CString text;
    return FormatLastError(text);
}

TEST(FormatLastError, SystemTextWithoutLineBreakThenTheCode)
{
    struct Case {
        DWORD code;
        const char* expected;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, "The file cannot be found. (errorcode = 2)"},
        {ERROR_ACCESS_DENIED, "Access was denied. (errorcode = 5)"},
        {ERROR_SUCCESS, "The operation completed successfully. (errorcode = 0)"},
        // No text for these: the code alone, and a set top bit shows as a minus sign.
        {0xC0000005, "(errorcode = -1073741819)"},
        {0xE0000001, "(errorcode = -536870911)"},
        {77777, "(errorcode = 77777)"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(static_cast<LPCSTR>(FormatCode(c.code)), c.expected) << c.code;
}

TEST(FormatLastError, ReturnsTheSameStringItSet)
{
    SetLastError(ERROR_SHARING_VIOLATION);
    CString text("old content");
    CString& result = FormatLastError(text);
    EXPECT_EQ(&result, &text);
    EXPECT_EQ(text, "The device or file is in use by another process. (errorcode = 32)");
}

TEST(FormatLastError, ReadsTheCodeBeforeAnythingCanChangeIt)
{
    // FormatMessageA fails for an unknown code and sets its own last error;
    // the text must still carry the caller's code.
    SetLastError(12345);
    CString text;
    FormatLastError(text);
    EXPECT_EQ(text, "(errorcode = 12345)");
}

} // namespace
