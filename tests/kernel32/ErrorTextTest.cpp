/*
 * Checks Win32 calls of the platform layer one by one: error texts, the last error of each thread,
 * wsprintfA and the size reported by GetCurrentDirectoryA.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel32/kernel32.h"

namespace {

constexpr DWORD kSystemText =
    FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

std::string SystemText(DWORD code, DWORD* length)
{
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call stores a pointer to its own buffer here, hence
    // the cast of the address. The text is copied before LocalFree releases it.
    char* text = nullptr;
    *length = FormatMessageA(kSystemText, nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string copy = text ? text : "";
    LocalFree(text);
    return copy;
}

TEST(FormatMessage, EveryCodeTheLayerProducesHasATextEndingInCrLf)
{
    for (DWORD code :
         {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_SERVICE_ALREADY_RUNNING,
          ERROR_SERVICE_DOES_NOT_EXIST, ERROR_SERVICE_NOT_ACTIVE, ERROR_SERVICE_MARKED_FOR_DELETE, ERROR_SERVICE_EXISTS,
          ERROR_INVALID_FUNCTION, ERROR_INSUFFICIENT_BUFFER}) {
        DWORD length = 0;
        std::string text = SystemText(code, &length);
        // At least one character before the CR LF. The check must be fatal, as size() - 2 would
        // wrap round on a shorter text.
        ASSERT_GE(text.size(), 3u) << code;
        EXPECT_EQ(length, text.size()) << code;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << code;
    }
}

TEST(FormatMessage, UnknownCodeGivesNoTextAndALastError)
{
    char* text = nullptr;
    // Cleared first, so the error read below comes from this call.
    SetLastError(0);
    EXPECT_EQ(FormatMessageA(kSystemText, nullptr, 0xE0001234, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr), 0u);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
}

TEST(LastError, IsPerThread)
{
    SetLastError(5);
    // Starts at 1, so the 0 expected later shows that the thread wrote it.
    DWORD seenByOther = 1;
    unsigned id = 0;
    auto thread = reinterpret_cast<HANDLE>(_beginthreadex(
        nullptr, 0,
        [](void* out) -> unsigned {
            *static_cast<DWORD*>(out) = GetLastError();
            SetLastError(7);
            return 0;
        },
        &seenByOther, 0, &id));
    ASSERT_NE(thread, nullptr);
    // The thread writes to a local of this function, so it must have ended before that is read.
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(seenByOther, 0u);
    EXPECT_EQ(GetLastError(), 5u);
}

TEST(Wsprintf, FormatsTheSystemsPatterns)
{
    char buffer[1100];
    wsprintfA(buffer, "%d:%d.%d'%3d", 9, 5, 3, 7);
    EXPECT_STREQ(buffer, "9:5.3'  7");
    // As a signed number 0xC0000005 is 3221225477 - 4294967296 = -1073741819.
    wsprintfA(buffer, "%s (errorcode = %d)", "Text", static_cast<int>(0xC0000005));
    EXPECT_STREQ(buffer, "Text (errorcode = -1073741819)");
    wsprintfA(buffer, "\\\\.\\%s", "ZAVEX");
    EXPECT_STREQ(buffer, "\\\\.\\ZAVEX");
    std::string longText(2000, 'x');
    // The 2000 characters are cut to 1024, which fit the buffer of 1100 along with the terminator.
    EXPECT_EQ(wsprintfA(buffer, "%s", longText.c_str()), 1024);
    EXPECT_EQ(std::strlen(buffer), 1024u);
}

TEST(Directories, CurrentDirectoryReportsNeededSizeWhenTooSmall)
{
    char small[2];
    DWORD needed = GetCurrentDirectoryA(sizeof small, small);
    // The size needed counts the terminator, while success returns the length without it: 11, then
    // 10, for a path of 10 characters. The current directory must be longer than one character.
    ASSERT_GT(needed, 2u);
    std::string full(needed, '\0');
    EXPECT_EQ(GetCurrentDirectoryA(needed, full.data()), needed - 1);
}

} // namespace
