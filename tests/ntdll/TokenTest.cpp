/*
 * Exercises the privilege functions of the token API: looking a privilege up by name, opening this
 * process's token and switching privileges on or off in it. The debug privilege ties them
 * together, as holding it depends on the tracing capability that MayReadOtherUsersProcesses finds
 * in the process status text. The fixture looks up the privilege's identifier before each of its
 * tests, and the tests then open tokens with just the rights they want to try. Failures are told
 * apart by the last error, and in one case a successful call sets it too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/advapi32/TokenPrivileges.h"
#include "platform/advapi32/advapi32.h"
#include "platform/windows.h"

namespace {

TEST(MayReadOtherUsersProcesses, DependsOnTheTracingCapability)
{
    struct Case {
        const char* status;
        bool expected;
    };
    // The tracing capability is bit 19, mask 0x80000, of the CapEff line. In 000001fffef7ffff the
    // digit 7 is the one that leaves this bit clear. Text that is not a number and an absent line
    // both count as not having it.
    for (Case c : {Case{"Name:\tx\nCapPrm:\t0000000000080000\nCapEff:\t000001fffeffffff\n", true},
                   Case{"CapEff:\t0000000000080000", true},    // the tracing capability alone
                   Case{"CapEff:\t0000000000000000\n", false}, // an ordinary user
                   Case{"CapEff:\t000001fffef7ffff\n", false}, // everything but tracing
                   Case{"CapPrm:\t0000000000080000\n", false}, // permitted is not effective
                   Case{"CapEff:\tnonsense\n", false}, Case{"", false}}) {
        EXPECT_EQ(zx::advapi32::MayReadOtherUsersProcesses(c.status), c.expected) << c.status;
    }
}

TEST(LookupPrivilegeValueA, KnowsTheDebugPrivilegeOnTheLocalSystem)
{
    struct Case {
        LPCSTR system;
        LPCSTR name;
        DWORD error; // 0: found
    };
    // A null and an empty system name both mean the local system, and the privilege name matches
    // regardless of case. Another system is refused even for a name that is known locally.
    for (Case c : {Case{nullptr, "SeDebugPrivilege", 0}, Case{"", "sedebugprivilege", 0},
                   Case{nullptr, "SeShutdownPrivilege", ERROR_NO_SUCH_PRIVILEGE},
                   Case{"\\\\elsewhere", "SeDebugPrivilege", ERROR_NOT_SUPPORTED}}) {
        SCOPED_TRACE(c.name);
        // The odd starting value shows that the 20 checked below was written by the call.
        LUID luid{0xAAAA, 0};
        SetLastError(0);
        EXPECT_EQ(LookupPrivilegeValueA(c.system, c.name, &luid), c.error == 0);
        EXPECT_EQ(GetLastError(), c.error);
        if (c.error == 0) {
            EXPECT_EQ(luid.LowPart, 20u);
        }
    }
}

class TokenTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LookupPrivilegeValueA(nullptr, SE_DEBUG_NAME, &m_debug.Privileges[0].Luid), TRUE);
    }
    // The caller closes the handle. A failed open is recorded without ending the test, so null may
    // come back.
    HANDLE Open(DWORD access)
    {
        HANDLE token = nullptr;
        EXPECT_EQ(OpenProcessToken(GetCurrentProcess(), access, &token), TRUE);
        return token;
    }
    // The identifier is a placeholder until SetUp fills it in; the attribute asks for the
    // privilege to be enabled.
    TOKEN_PRIVILEGES m_debug{1, {{{0, 0}, SE_PRIVILEGE_ENABLED}}};
};

TEST_F(TokenTest, AdjustingNeedsTheRightsAskedFor)
{
    HANDLE queryOnly = Open(TOKEN_QUERY);
    HANDLE adjustOnly = Open(TOKEN_ADJUST_PRIVILEGES);
    TOKEN_PRIVILEGES previous{};
    DWORD length = 0;

    EXPECT_EQ(AdjustTokenPrivileges(queryOnly, FALSE, &m_debug, 0, nullptr, nullptr), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The adjust right would do for the change alone, but this call also asks for the previous
    // state.
    EXPECT_EQ(AdjustTokenPrivileges(adjustOnly, FALSE, &m_debug, sizeof previous, &previous, &length), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << "the previous state needs the query right";
    EXPECT_EQ(AdjustTokenPrivileges(reinterpret_cast<HANDLE>(0x7777), FALSE, &m_debug, 0, nullptr, nullptr), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(queryOnly);
    CloseHandle(adjustOnly);
}

TEST_F(TokenTest, APrivilegeNotHeldIsReportedButNotAFailure)
{
    HANDLE token = Open(TOKEN_ADJUST_PRIVILEGES);
    TOKEN_PRIVILEGES unknown{1, {{{9999, 0}, SE_PRIVILEGE_ENABLED}}};

    // The return value is TRUE although nothing was assigned, so a caller has to look at the last
    // error to notice.
    EXPECT_EQ(AdjustTokenPrivileges(token, FALSE, &unknown, 0, nullptr, nullptr), TRUE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ALL_ASSIGNED);
    CloseHandle(token);
}

TEST_F(TokenTest, ThePreviousStateTellsWhatChangedAndATooSmallOneChangesNothing)
{
    // Without the capability the privilege is not held, and the steps below could not switch it
    // on.
    if (!zx::advapi32::MayReadOtherUsersProcesses([] {
            std::ifstream f("/proc/self/status");
            return std::string(std::istreambuf_iterator<char>(f), {});
        }()))
        GTEST_SKIP() << "needs the tracing capability (root) to hold the debug privilege";
    HANDLE token = Open(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY);
    TOKEN_PRIVILEGES previous{};
    DWORD length = 0;
    // Starting from everything off gives the later calls a change to report, whatever state the
    // token opened in.
    ASSERT_EQ(AdjustTokenPrivileges(token, TRUE, nullptr, 0, nullptr, nullptr), TRUE); // all off

    // Four bytes cannot hold the previous state. The call must report the size needed and leave
    // the privilege off, which the next call proves by still finding something to change.
    EXPECT_EQ(AdjustTokenPrivileges(token, FALSE, &m_debug, 4, &previous, &length), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(length, sizeof(TOKEN_PRIVILEGES));

    ASSERT_EQ(AdjustTokenPrivileges(token, FALSE, &m_debug, sizeof previous, &previous, &length), TRUE);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    ASSERT_EQ(previous.PrivilegeCount, 1u) << "the failed call left it off, so this one changed it";
    EXPECT_EQ(previous.Privileges[0].Attributes, 0u);

    ASSERT_EQ(AdjustTokenPrivileges(token, FALSE, &m_debug, sizeof previous, &previous, &length), TRUE);
    EXPECT_EQ(previous.PrivilegeCount, 0u) << "already on";
    CloseHandle(token);
}

TEST(OpenProcessToken, ServesThisProcessOnly)
{
    HANDLE token = nullptr;
    HANDLE self = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetCurrentProcessId());
    ASSERT_NE(self, nullptr);
    // Even a real handle to this very process is refused; Open above succeeds with what
    // GetCurrentProcess returns. An unknown handle gives a different error.
    EXPECT_EQ(OpenProcessToken(self, TOKEN_QUERY, &token), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(OpenProcessToken(reinterpret_cast<HANDLE>(0x7777), TOKEN_QUERY, &token), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(self);
}

} // namespace
