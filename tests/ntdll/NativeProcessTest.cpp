/*
 * Exercises the native process queries and the Win32 calls beside them: listing processes, opening
 * one, asking for its basic information and reading its memory image. A handle from OpenProcess
 * carries the rights it was asked for, and the later calls check them. The Nt functions return
 * their status directly, while OpenProcess and ReadProcessMemory report through the last error,
 * which the tests clear first. The final test fixes how statuses translate into those errors.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "platform/kernel32/ProcessImage.h"
#include "platform/ntdll/ntdll.h"
#include "platform/windows.h"

namespace {

// Reads little-endian bytes at any alignment: 78 56 34 12 gives 0x12345678. The top byte is
// widened to DWORD first, since shifting a value of 0x80 or more by 24 would overflow an int.
DWORD Read32(const BYTE* at) { return at[0] | at[1] << 8 | at[2] << 16 | DWORD(at[3]) << 24; }

constexpr DWORD kQueryAndRead = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;

TEST(NtQuerySystemInformation, AsksForMoreRoomThenFillsAChainThatListsThisProcess)
{
    ULONG needed = 0;
    BYTE small[16];
    // The call fails for lack of room but still reports the size it needs, which the second call
    // builds on.
    ASSERT_EQ(NtQuerySystemInformation(SystemProcessInformation, small, sizeof small, &needed),
              STATUS_INFO_LENGTH_MISMATCH);
    ASSERT_GE(needed, SYSTEM_PROCESS_RECORD_SIZE);

    std::vector<BYTE> buffer(needed + 64 * SYSTEM_PROCESS_RECORD_SIZE); // room for processes started meanwhile
    ASSERT_EQ(NtQuerySystemInformation(SystemProcessInformation, buffer.data(), ULONG(buffer.size()), &needed),
              STATUS_SUCCESS);
    bool foundSelf = false;
    std::size_t offset = 0;
    for (;;) {
        // Checked before each record is read, so a wrong link ends the test instead of leading
        // outside the filled part.
        ASSERT_LE(offset + SYSTEM_PROCESS_RECORD_SIZE, needed);
        foundSelf = foundSelf || Read32(&buffer[offset + SYSTEM_PROCESS_ID_OFFSET]) == DWORD(::getpid());
        // The link is relative to the current record, and 0 marks the last one.
        DWORD next = Read32(&buffer[offset]);
        if (next == 0)
            break;
        offset += next;
    }
    EXPECT_EQ(offset + SYSTEM_PROCESS_RECORD_SIZE, needed) << "the last record ends the chain";
    EXPECT_TRUE(foundSelf);

    EXPECT_EQ(NtQuerySystemInformation(4, buffer.data(), ULONG(buffer.size()), nullptr), STATUS_INVALID_INFO_CLASS);
}

TEST(NtQueryInformationProcess, GivesTheEnvironmentBlockOfAnOpenedProcess)
{
    HANDLE self = OpenProcess(kQueryAndRead, FALSE, GetCurrentProcessId());
    ASSERT_NE(self, nullptr) << GetLastError();
    std::array<BYTE, PROCESS_BASIC_INFORMATION_SIZE> information{};
    ULONG length = 0;

    ASSERT_EQ(NtQueryInformationProcess(self, ProcessBasicInformation, information.data(), 24, &length),
              STATUS_SUCCESS);
    EXPECT_EQ(length, 24u);
    EXPECT_EQ(Read32(&information[PROCESS_BASIC_ENVIRONMENT_OFFSET]), zx::kernel32::ProcessImage::kEnvironmentBlock);
    EXPECT_EQ(Read32(&information[PROCESS_BASIC_ID_OFFSET]), GetCurrentProcessId());
    // The first field is the exit status, which holds STATUS_PENDING as long as the process has
    // not ended.
    EXPECT_EQ(Read32(&information[0]), DWORD(STATUS_PENDING)) << "still running";

    EXPECT_EQ(NtQueryInformationProcess(self, ProcessBasicInformation, information.data(), 16, nullptr),
              STATUS_INFO_LENGTH_MISMATCH);
    EXPECT_EQ(NtQueryInformationProcess(self, 7, information.data(), 24, nullptr), STATUS_INVALID_INFO_CLASS);
    CloseHandle(self);
    // No handle is opened between the close and this call, so the old value cannot have been given
    // out again.
    EXPECT_EQ(NtQueryInformationProcess(self, ProcessBasicInformation, information.data(), 24, nullptr),
              STATUS_INVALID_HANDLE);
}

TEST(ProcessHandles, ServeOnlyTheRightsAskedFor)
{
    HANDLE readOnly = OpenProcess(PROCESS_VM_READ, FALSE, GetCurrentProcessId());
    HANDLE queryOnly = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetCurrentProcessId());
    ASSERT_NE(readOnly, nullptr);
    ASSERT_NE(queryOnly, nullptr);
    std::array<BYTE, 24> bytes{};

    // Each handle lacks the one right its call needs: reading rights do not allow the query, and
    // query rights do not allow the read.
    EXPECT_EQ(NtQueryInformationProcess(readOnly, ProcessBasicInformation, bytes.data(), 24, nullptr),
              STATUS_ACCESS_DENIED);
    SetLastError(0);
    EXPECT_EQ(ReadProcessMemory(queryOnly, reinterpret_cast<LPCVOID>(0x7FFDF000), bytes.data(), 4, nullptr), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(readOnly);
    CloseHandle(queryOnly);
}

TEST(ReadProcessMemory, ReadsWholeRangesOfTheImageOnly)
{
    HANDLE self = OpenProcess(kQueryAndRead, FALSE, GetCurrentProcessId());
    ASSERT_NE(self, nullptr);
    struct Case {
        UINT_PTR address;
        SIZE_T size;
        DWORD error; // 0: read
    };
    const DWORD environment = zx::kernel32::ProcessImage::kEnvironmentBlock;
    // The first range lies inside the block and starts with the image base. The second begins in
    // readable memory and runs past its end, which fails as a whole with 0 bytes reported. The
    // last address equals the block's in its low 32 bits, so cutting it to 32 bits would wrongly
    // succeed.
    for (Case c : {Case{environment + 8, 8, 0}, Case{environment + 28, 8, ERROR_PARTIAL_COPY},
                   Case{0x1000, 4, ERROR_NOACCESS}, Case{0x1'0000'0000ull + environment, 4, ERROR_NOACCESS}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        std::array<BYTE, 8> out{};
        // A value no case expects, so the count must really be written, also on failure.
        SIZE_T read = 99;
        SetLastError(0);
        BOOL ok = ReadProcessMemory(self, reinterpret_cast<LPCVOID>(c.address), out.data(), c.size, &read);
        EXPECT_EQ(ok, c.error == 0);
        EXPECT_EQ(read, c.error == 0 ? c.size : 0);
        EXPECT_EQ(GetLastError(), c.error);
        if (c.error == 0) {
            EXPECT_EQ(Read32(out.data()), zx::kernel32::ProcessImage::kImageBase);
        }
    }
    CloseHandle(self);
}

TEST(OpenProcess, RefusesWhatItCannotServe)
{
    struct Case {
        const char* name;
        DWORD access;
        DWORD processId;
        DWORD error;
    };
    // An id above 31 bits would turn negative as a pid_t. Asking for a right that is served
    // together with one that is not refuses the whole request.
    const Case cases[] = {
        {"id 0", kQueryAndRead, 0, ERROR_INVALID_PARAMETER},
        {"id beyond any process", kQueryAndRead, 0x7FFFFFF0, ERROR_INVALID_PARAMETER},
        {"id above 31 bits", kQueryAndRead, 0x80000001, ERROR_INVALID_PARAMETER},
        {"a right not served", PROCESS_VM_WRITE | PROCESS_VM_READ, GetCurrentProcessId(), ERROR_ACCESS_DENIED},
        {"terminate", PROCESS_TERMINATE, GetCurrentProcessId(), ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_EQ(OpenProcess(c.access, FALSE, c.processId), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

// The kernel decides: a process of another user that this one may not
// trace is refused. As root, a child that drops to another user asks.
TEST(OpenProcess, RefusesAnotherUsersProcessWithoutTheRightToReadIt)
{
    DWORD target = 1; // the first process, owned by root
    if (::geteuid() != 0) {
        struct stat owner {};
        if (::stat("/proc/1", &owner) != 0 || owner.st_uid == ::geteuid())
            GTEST_SKIP() << "the first process is this user's own here";
        SetLastError(0);
        EXPECT_EQ(OpenProcess(kQueryAndRead, FALSE, target), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        return;
    }
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id is dropped, the process may no longer change its
        // group. The child leaves through _exit so that it neither runs the test program's exit
        // handlers nor reports results of its own.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        HANDLE process = OpenProcess(kQueryAndRead, FALSE, target);
        ::_exit(process == nullptr && GetLastError() == ERROR_ACCESS_DENIED ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened or wrong error; 2: could not drop to another user";
}

TEST(RtlNtStatusToDosError, MapsTheStatusesTheLayerProduces)
{
    struct Case {
        NTSTATUS status;
        ULONG error;
    };
    // The last status is unknown to the table and must give the general "no message found" error,
    // not success.
    for (Case c :
         {Case{STATUS_SUCCESS, ERROR_SUCCESS}, Case{STATUS_INFO_LENGTH_MISMATCH, ERROR_BAD_LENGTH},
          Case{STATUS_INVALID_HANDLE, ERROR_INVALID_HANDLE}, Case{STATUS_ACCESS_DENIED, ERROR_ACCESS_DENIED},
          Case{STATUS_INVALID_INFO_CLASS, ERROR_INVALID_PARAMETER}, Case{STATUS_NO_MEMORY, ERROR_NOT_ENOUGH_MEMORY},
          Case{STATUS_PARTIAL_COPY, ERROR_PARTIAL_COPY}, Case{STATUS_ACCESS_VIOLATION, ERROR_NOACCESS},
          Case{static_cast<NTSTATUS>(0xC0FFEE00), ERROR_MR_MID_NOT_FOUND}}) {
        EXPECT_EQ(RtlNtStatusToDosError(c.status), c.error) << std::hex << c.status;
    }
}

} // namespace
