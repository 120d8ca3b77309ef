/*
 * Runs the process functions against the live system, with this test process and a forked child as
 * processes whose ids and names are known. RunningProcessIds supplies the id list, and ImageNameOf
 * goes from an open handle to the first module and on to its base name, which is compared with the
 * target of /proc/self/exe. ChildProcess keeps a child alive on a pipe until end() or the
 * destructor reaps it, so a test decides when that process stops existing.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/advapi32/advapi32.h"
#include "process/ProcessEnum.h"

namespace {

constexpr DWORD kQueryAndRead = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;

std::vector<DWORD> RunningProcessIds()
{
    std::vector<DWORD> ids(1 << 16);
    DWORD stored = 0;
    EXPECT_EQ(ListProcessIds(ids.data(), DWORD(4 * ids.size()), &stored), TRUE);
    // The count is in bytes, hence the division by 4. If the call fails and leaves it at 0, the
    // caller gets an empty list beside the reported failure.
    ids.resize(stored / 4);
    return ids;
}

bool Contains(const std::vector<DWORD>& ids, DWORD id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

std::string ImageNameOf(HANDLE process)
{
    DWORD module = 0;
    DWORD needed = 0;
    // There is room for one module only, so the first one listed gives the name. The tests rely on
    // that being the executable.
    if (!ListProcessModules(process, &module, sizeof module, &needed) || needed == 0)
        return "<no modules>";
    char name[256] = {};
    // Passing 255 leaves the last of the 256 zeroed bytes as a terminator, however long the name
    // is.
    ReadModuleBaseNameA(process, module, name, 255);
    return name;
}

// A child that waits until its parent lets it go.
class ChildProcess {
public:
    ChildProcess()
    {
        // If either call fails, m_pid stays negative and id() returns DWORD(-1), which a test can
        // check before using the child.
        if (::pipe(m_pipe) != 0 || (m_pid = ::fork()) < 0)
            return;
        // The child must close its own copy of the write end, or its read would never see end of
        // file once the parent closes the other copy. _exit keeps it from running the test
        // program's exit handlers.
        if (m_pid == 0) {
            char byte;
            ::close(m_pipe[1]);
            ::_exit(::read(m_pipe[0], &byte, 1) < 0 ? 1 : 0);
        }
        ::close(m_pipe[0]);
    }
    ~ChildProcess()
    {
        // After end() m_pid is -1, and kill with -1 would signal every process this user may
        // signal, so the check is essential.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            reap();
        }
    }
    DWORD id() const { return DWORD(m_pid); }
    void end()
    {
        ::close(m_pipe[1]);
        reap();
    }

private:
    // Until waitpid collects it, an ended child remains as a zombie that still holds its id. Only
    // after this can a test expect the id to be gone.
    void reap()
    {
        int status;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    int m_pipe[2] = {-1, -1};
    pid_t m_pid = -1;
};

TEST(RealProcesses, ThisProcessIsListedWithItsOwnExecutablesName)
{
    ASSERT_TRUE(Contains(RunningProcessIds(), GetCurrentProcessId()));

    HANDLE self = OpenProcess(kQueryAndRead, FALSE, GetCurrentProcessId());
    ASSERT_NE(self, nullptr) << GetLastError();
    EXPECT_EQ(ImageNameOf(self), std::filesystem::read_symlink("/proc/self/exe").filename().string());

    // Every module listed can be found again and has a name.
    std::vector<DWORD> modules(4096);
    DWORD needed = 0;
    ASSERT_EQ(ListProcessModules(self, modules.data(), DWORD(4 * modules.size()), &needed), TRUE);
    modules.resize(needed / 4);
    EXPECT_GT(modules.size(), 1u) << "the C library at least is mapped beside the executable";
    bool foundCLibrary = false;
    for (DWORD module : modules) {
        WCHAR name[256];
        DWORD length = ReadModuleBaseNameW(self, module, name, 255);
        EXPECT_GT(length, 0u) << std::hex << module;
        // The view takes its size from the returned length, so it does not depend on a terminator
        // in name.
        foundCLibrary = foundCLibrary || std::u16string_view(name, length).starts_with(u"libc");
    }
    EXPECT_TRUE(foundCLibrary);
    CloseHandle(self);
}

TEST(RealProcesses, AChildIsNamedLikeThisProgram)
{
    ChildProcess child;
    ASSERT_NE(child.id(), DWORD(-1));
    ASSERT_TRUE(Contains(RunningProcessIds(), child.id()));
    HANDLE process = OpenProcess(kQueryAndRead, FALSE, child.id());
    ASSERT_NE(process, nullptr) << GetLastError();
    // The child was forked without an exec, so it runs the same executable and this process's own
    // link gives the expected name.
    EXPECT_EQ(ImageNameOf(process), std::filesystem::read_symlink("/proc/self/exe").filename().string());
    CloseHandle(process);
}

TEST(RealProcesses, AProcessThatEndedIsReportedCleanly)
{
    ChildProcess child;
    DWORD id = child.id();
    HANDLE opened = OpenProcess(kQueryAndRead, FALSE, id);
    ASSERT_NE(opened, nullptr) << GetLastError();
    child.end();

    EXPECT_FALSE(Contains(RunningProcessIds(), id));
    SetLastError(0);
    EXPECT_EQ(OpenProcess(kQueryAndRead, FALSE, id), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // A handle taken while it ran fails its reads now.
    DWORD module = 0;
    DWORD needed = 0x55;
    SetLastError(0);
    EXPECT_EQ(ListProcessModules(opened, &module, sizeof module, &needed), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_PARTIAL_COPY);
    EXPECT_EQ(needed, 0x55u);
    char name[16] = "unknown";
    EXPECT_EQ(ReadModuleBaseNameA(opened, 0, name, 15), 0u);
    EXPECT_STREQ(name, "unknown");
    EXPECT_EQ(CloseHandle(opened), TRUE);
}

TEST(RealProcesses, EnablingTheDebugPrivilegeIsGrantedToRootOnly)
{
    EnablePrivilege(SE_DEBUG_NAME); // silent either way

    // The same steps, to see what the platform answered.
    HANDLE token = nullptr;
    ASSERT_EQ(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token), TRUE);
    TOKEN_PRIVILEGES privileges{1, {{{0, 0}, SE_PRIVILEGE_ENABLED}}};
    ASSERT_EQ(LookupPrivilegeValueA(nullptr, SE_DEBUG_NAME, &privileges.Privileges[0].Luid), TRUE);
    ASSERT_EQ(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr), TRUE);
    // AdjustTokenPrivileges returns TRUE even when it grants nothing; only the last error tells,
    // so it must be read before another call can change it.
    EXPECT_EQ(GetLastError(), ::geteuid() == 0 ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
    CloseHandle(token);
}

} // namespace
