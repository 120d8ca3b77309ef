// bin/ZAVEX.SYS as the system runs it: started by the service manager from a
// folder of its own, spoken to over the device, its table named by the
// symbol engine. Needs root.
#include "ScriptedChild.h"

#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"
#include "platform/advapi32/services.h"
#include "tests/support/DriverServiceSteps.h"
#include "platform/imagehlp/imagehlp.h"
#include "platform/iomgr/iomgr.h"
#include "tests/iomgr/TempRuntimeDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

using zavexsys::ebpf::testing::Phase;
using zavexsys::ebpf::testing::ScriptedChild;

// The child makes the two marker calls nowhere else, so they frame the 2000 getppid calls in the
// event stream.
constexpr Phase kCountedPhase{SYS_getsid, 2000, SYS_getpgid};

ULONGLONG FileTimeNow()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// Each test gets a driver service of its own: SetUp copies the image, starts it and opens the
// device, the helpers talk to it through m_device, and TearDown undoes this. m_bytes holds the
// reply length of the last control call only, so read it before the next one.
class RealDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "the real driver needs root (or CAP_BPF and CAP_PERFMON)";
        const std::string folder = m_runtime.path() + "/driver";
        std::filesystem::create_directory(folder);
        std::filesystem::copy_file(ZAVEX_EBPF_DRIVER, folder + "/ZAVEX.SYS");
        ASSERT_EQ(startService(folder + "/ZAVEX.SYS"), static_cast<DWORD>(ERROR_SUCCESS));
        m_device = CreateFileA(R"(\\.\ZAVEX)", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(m_device, INVALID_HANDLE_VALUE) << GetLastError();
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp was skipped or failed, and then the handle may
        // never have been opened. It is closed first so that the service is stopped without an
        // open handle from this test.
        if (m_device != INVALID_HANDLE_VALUE)
            CloseHandle(m_device);
        zavex_test::StopAndDeleteDriverService();
    }

    DWORD startService(const std::string& image) { return zavex_test::CreateAndStartDriverService(image); }

    // Sends one request and returns ERROR_SUCCESS or the last error instead of a BOOL, so tests
    // can compare the code itself. An empty span stands for no input or no output.
    DWORD control(DWORD code, std::span<const BYTE> input, std::span<BYTE> output)
    {
        m_bytes = 0;
        return DeviceIoControl(m_device, code, const_cast<BYTE*>(input.data()), static_cast<DWORD>(input.size()),
                               output.data(), static_cast<DWORD>(output.size()), &m_bytes, nullptr)
                   ? ERROR_SUCCESS
                   : GetLastError();
    }

    // Replaces the selection in two requests, first sending the list and then applying it.
    void watch(const std::vector<WORD>& ids)
    {
        // Room for 4 bytes and 2 more per id, so 6 for a single id; the message is then cut to the
        // length the encoder reports.
        std::vector<BYTE> message(4 + 2 * ids.size());
        message.resize(EncodeProcessListMessage(ids, message));
        ASSERT_EQ(control(IOCTL_ZAVEX_SET_PROCESS_LIST, message, {}), static_cast<DWORD>(ERROR_SUCCESS));
        ASSERT_EQ(control(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {}), static_cast<DWORD>(ERROR_SUCCESS));
    }

    // Reads batches the way the capture worker does until `done` holds or a
    // generous deadline passes.
    std::vector<EventRecord> readUntil(const std::function<bool(const std::vector<EventRecord>&)>& done)
    {
        std::vector<EventRecord> all;
        std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
        const BYTE parameter[] = {0xF4, 0x01, 0, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // `done` is given everything read so far, not just the last batch, so it may look for a
        // record from an earlier one. On a timeout or a failed read the caller gets what has come
        // and must check it for the record it needs.
        while (!done(all) && std::chrono::steady_clock::now() < deadline) {
            control(IOCTL_ZAVEX_SET_READ_PARAMETER, parameter, {});
            if (control(IOCTL_ZAVEX_READ_EVENTS, {}, batch) != ERROR_SUCCESS)
                break;
            // The buffer is reused, so only its first m_bytes belong to this reply.
            const std::span<const BYTE> reply(batch.data(), m_bytes);
            for (std::size_t r = 0; r < EventBatchCount(reply); ++r)
                all.push_back(DecodeEventRecord(reply, r));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return all;
    }

    TempRuntimeDirectory m_runtime;
    HANDLE m_device = INVALID_HANDLE_VALUE;
    DWORD m_bytes = 0;
};

TEST_F(RealDriverTest, CapturesTheCallsOfTheSelectedChildThroughTheDevice)
{
    ScriptedChild watched;
    ScriptedChild other;
    const WORD id = static_cast<WORD>(watched.pid());
    // Taken before the list is applied, and `end` after the last read, so the time of every
    // captured call must lie between them.
    const ULONGLONG begin = FileTimeNow();
    watch({id});
    watched.run(kCountedPhase);
    // The same calls from a process not on the list: if they were captured, they would show up
    // under another id. run() waits for the child's acknowledgement, so both phases are over
    // before reading starts.
    other.run(kCountedPhase);
    const auto events = readUntil([](const std::vector<EventRecord>& all) {
        return std::any_of(all.begin(), all.end(),
                           [](const EventRecord& e) { return e.callNumber == kCountedPhase.endMarker; });
    });
    const ULONGLONG end = FileTimeNow();
    watch({});

    auto start = std::find_if(events.begin(), events.end(),
                              [](const EventRecord& e) { return e.callNumber == kCountedPhase.startMarker; });
    // Searching from `start` demands the right order of the markers. If the start marker is
    // absent, this search has nothing to look through, so the one assertion below covers both.
    auto stop =
        std::find_if(start, events.end(), [](const EventRecord& e) { return e.callNumber == kCountedPhase.endMarker; });
    ASSERT_NE(stop, events.end()) << "the end marker never came through the device";
    EXPECT_EQ(std::count_if(start, stop, [](const EventRecord& e) { return e.callNumber == SYS_getppid; }),
              kCountedPhase.count);
    for (const auto& event : events) {
        ASSERT_EQ(event.processId, id) << "call " << event.callNumber << " of an unselected process";
        ASSERT_GE(event.timeStamp, begin);
        ASSERT_LE(event.timeStamp, end);
    }
}

// A burst of four queues' worth: the oldest give way, the newest (the end
// marker among them) come through, and the counts add up.
TEST_F(RealDriverTest, ABurstAboveWhatTheReaderTakesIsCountedAndItsNewestComeThrough)
{
    constexpr Phase kBurst{SYS_getsid, 200'000, SYS_getpgid};
    ScriptedChild watched;
    watch({static_cast<WORD>(watched.pid())});
    watched.run(kBurst);
    const auto events = readUntil([](const std::vector<EventRecord>& all) {
        return std::any_of(all.begin(), all.end(),
                           [](const EventRecord& e) { return e.callNumber == kBurst.endMarker; });
    });
    watch({});
    std::vector<BYTE> reply(kCaptureStatisticsSize);
    ASSERT_EQ(control(IOCTL_ZAVEX_GET_CAPTURE_STATISTICS, {}, reply), static_cast<DWORD>(ERROR_SUCCESS));
    const auto statistics = DecodeCaptureStatistics(std::span(reply).first(m_bytes));
    ASSERT_TRUE(statistics);
    EXPECT_FALSE(statistics->capturing);
    // 200,000 getppid calls and two markers make 200,002; the child's pipe reads and writes may
    // add more, hence no exact count.
    EXPECT_GE(statistics->seen, static_cast<ULONGLONG>(kBurst.count + 2));
    EXPECT_GT(statistics->droppedFromQueue + statistics->lostInKernel, 0u);
    // Each call seen must be accounted for once: handed out, lost in the kernel, dropped from the
    // queue or still waiting.
    EXPECT_EQ(statistics->seen,
              statistics->delivered + statistics->lostInKernel + statistics->droppedFromQueue + statistics->waiting);
    EXPECT_GE(statistics->delivered, events.size());
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const EventRecord& e) {
        return e.callNumber == kBurst.endMarker;
    })) << "the newest calls gave way";
}

TEST_F(RealDriverTest, TheSymbolEngineNamesTheTablesGetppidEntry)
{
    std::vector<BYTE> reply(ZAVEX_SERVICE_TABLE_REPLY_SIZE);
    ASSERT_EQ(control(IOCTL_ZAVEX_GET_SERVICE_TABLE, {}, reply), static_cast<DWORD>(ERROR_SUCCESS));
    const auto table = DecodeServiceTableReply(std::span(reply).first(m_bytes));
    ASSERT_GT(table.size(), static_cast<std::size_t>(SYS_getppid));

    char systemDirectory[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryA(systemDirectory, MAX_PATH), 0u);
    const std::string image = std::string(systemDirectory) + "\\ntoskrnl.exe";
    const HANDLE process = GetCurrentProcess();
    ASSERT_TRUE(SymInitialize(process, nullptr, FALSE));
    const DWORD base = SymLoadModule(process, nullptr, image.c_str(), nullptr, 0, 0);
    ASSERT_NE(base, 0u) << GetLastError();

    constexpr DWORD kNameRoom = 256;
    // The symbol's name is written at the end of the structure, so the block has 256 bytes more
    // than the structure's size. Both sizes must be set before the call.
    auto block = std::make_unique<BYTE[]>(sizeof(IMAGEHLP_SYMBOL) + kNameRoom);
    auto* symbol = reinterpret_cast<PIMAGEHLP_SYMBOL>(block.get());
    symbol->SizeOfStruct = sizeof(IMAGEHLP_SYMBOL);
    symbol->MaxNameLength = kNameRoom;
    // Starts at 1 so that the 0 expected below must have been written by the call.
    DWORD displacement = 1;
    // EXPECT rather than ASSERT from here on, so a mismatch still reaches the unload and cleanup
    // calls.
    EXPECT_TRUE(SymGetSymFromAddr(process, table[SYS_getppid], &displacement, symbol));
    EXPECT_STREQ(symbol->Name, "__x64_sys_getppid");
    EXPECT_EQ(displacement, 0u);
    SymUnloadModule(process, base);
    SymCleanup(process);
}

TEST_F(RealDriverTest, ListsOfIdsThatDoNotExistAreAccepted)
{
    watch({});
    // Two high ids and a repeated 0: the list must be accepted, and the read must then succeed
    // with no records rather than fail.
    watch({65535, 65534, 0, 0});
    std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
    EXPECT_EQ(control(IOCTL_ZAVEX_READ_EVENTS, {}, batch), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(m_bytes, 2u) << "nothing watched that exists: an empty batch";
}

} // namespace
