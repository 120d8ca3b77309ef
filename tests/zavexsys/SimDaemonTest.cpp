// The sim driver file as the service manager runs it, with a script beside
// it, through the device wire.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"
#include "platform/advapi32/services.h"
#include "tests/support/DriverServiceSteps.h"
#include "platform/iomgr/iomgr.h"
#include "tests/iomgr/TempRuntimeDirectory.h"
#include "zavexsys/sim/SimServiceTable.h"

namespace {

// Gives each test its own runtime directory, driver service and device handle. A test installs and
// starts the driver, opens the device, then sends control codes through control(), which the other
// helpers build on.
class SimDaemonTest : public ::testing::Test {
protected:
    // Copies the driver file into a folder of its own, with a script.
    std::string installDriver(const std::string& script)
    {
        // An existing folder is accepted here, but copy_file throws when its target exists, so a
        // second install in the same test must remove the folder first.
        const std::string folder = runtime.path() + "/driver";
        std::filesystem::create_directory(folder);
        std::filesystem::copy_file(ZAVEX_SIM_DRIVER, folder + "/ZAVEX.SYS");
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the service starts.
        std::ofstream(folder + "/zavex-sim.script") << script;
        return folder + "/ZAVEX.SYS";
    }

    // Create and start; returns ERROR_SUCCESS or the start's failure.
    DWORD startService(const std::string& image) { return zavex_test::CreateAndStartDriverService(image); }

    // Runs after a failed assertion too. The handle is closed before the service is stopped, and
    // the runtime directory, being a member, outlives both steps.
    void TearDown() override
    {
        if (device != INVALID_HANDLE_VALUE)
            CloseHandle(device);
        zavex_test::StopAndDeleteDriverService();
    }

    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with an
    // invalid handle. The same holds for watch().
    void open()
    {
        device = CreateFileA(R"(\\.\ZAVEX)", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    }

    // Returns the Win32 error as a value, ERROR_SUCCESS when the call worked. The length of the
    // reply stays in bytes until the next call, so a caller must use it before sending another
    // code.
    DWORD control(DWORD code, std::span<const BYTE> input, std::span<BYTE> output)
    {
        bytes = 0;
        return DeviceIoControl(device, code, const_cast<BYTE*>(input.data()), static_cast<DWORD>(input.size()),
                               output.data(), static_cast<DWORD>(output.size()), &bytes, nullptr)
                   ? ERROR_SUCCESS
                   : GetLastError();
    }

    void watch(std::vector<WORD> ids)
    {
        // The message needs 4 bytes of head and 2 for each id, so two ids take 8 bytes. The resize
        // then trims it to the length the encoder reports.
        std::vector<BYTE> message(4 + 2 * ids.size());
        message.resize(EncodeProcessListMessage(ids, message));
        // Setting only stages the list; the apply makes it count. An empty list stops the capture.
        ASSERT_EQ(control(IOCTL_ZAVEX_SET_PROCESS_LIST, message, {}), ERROR_SUCCESS);
        ASSERT_EQ(control(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {}), ERROR_SUCCESS);
    }

    // Polls as the capture worker does until count events have come.
    std::vector<EventRecord> readEvents(std::size_t count)
    {
        // Whole batches are appended, so the result may hold more than count. It holds fewer when
        // a read fails or when 5000 polls, at least five seconds of waiting, did not bring enough.
        std::vector<EventRecord> all;
        std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
        for (int i = 0; i < 5000 && all.size() < count; ++i) {
            if (control(IOCTL_ZAVEX_READ_EVENTS, {}, batch) != ERROR_SUCCESS)
                break;
            // The batch buffer is reused, so only its first bytes belong to this reply; what
            // follows may be left from an earlier one.
            const std::span<const BYTE> reply(batch.data(), bytes);
            for (std::size_t r = 0; r < EventBatchCount(reply); ++r)
                all.push_back(DecodeEventRecord(reply, r));
            if (all.size() < count)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return all;
    }

    CaptureStatistics statistics()
    {
        std::vector<BYTE> reply(kCaptureStatisticsSize);
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. A reply that does not decode becomes default statistics.
        EXPECT_EQ(control(IOCTL_ZAVEX_GET_CAPTURE_STATISTICS, {}, reply), ERROR_SUCCESS);
        return DecodeCaptureStatistics(std::span(reply).first(bytes)).value_or(CaptureStatistics{});
    }

    // Reads as the capture worker does, one full batch at a time, `reads`
    // times with `pause` between; returns every record read.
    std::vector<EventRecord> readBatches(int reads, std::chrono::milliseconds pause)
    {
        std::vector<EventRecord> all;
        std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
        for (int i = 0; i < reads; ++i) {
            std::this_thread::sleep_for(pause);
            if (control(IOCTL_ZAVEX_READ_EVENTS, {}, batch) != ERROR_SUCCESS)
                break;
            const std::span<const BYTE> reply(batch.data(), bytes);
            for (std::size_t r = 0; r < EventBatchCount(reply); ++r)
                all.push_back(DecodeEventRecord(reply, r));
        }
        return all;
    }

    static std::uint64_t Unaccounted(const CaptureStatistics& s)
    {
        // Zero when every call seen was delivered, lost, dropped or still waits: 7 seen with 2
        // delivered, 4 lost and 1 waiting gives 0. The result is unsigned, so counting a call
        // twice shows as a huge number instead of a negative one.
        return s.seen - s.delivered - s.lostInKernel - s.droppedFromQueue - s.waiting;
    }

    TempRuntimeDirectory runtime;
    HANDLE device = INVALID_HANDLE_VALUE;
    DWORD bytes = 0;
};

TEST_F(SimDaemonTest, AScriptedWorkloadComesBackThroughTheDevice)
{
    // Each step runs for every watched process: two processes with three calls of 7 and one of 9
    // make the 8 events expected below.
    ASSERT_EQ(startService(installDriver("call 7 x3\ncall 9\nend\n")), ERROR_SUCCESS);
    open();
    std::vector<BYTE> table(ZAVEX_SERVICE_TABLE_REPLY_SIZE);
    ASSERT_EQ(control(IOCTL_ZAVEX_GET_SERVICE_TABLE, {}, table), ERROR_SUCCESS);
    EXPECT_EQ(DecodeServiceTableReply(std::span(table).first(bytes)), zavexsys::sim::SimServiceTable());

    std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
    ASSERT_EQ(control(IOCTL_ZAVEX_READ_EVENTS, {}, batch), ERROR_SUCCESS);
    // Two bytes are the batch's count alone, without a record.
    EXPECT_EQ(bytes, 2u) << "nothing is watched yet: an empty batch at once";

    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // Joins the two halves into one count of 100 ns units. It is taken before anything is watched,
    // so no event may carry an earlier time.
    const ULONGLONG before = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    watch({100, 200});
    const auto events = readEvents(8);
    // readEvents may return more than asked for, so exactly 8 also shows that the workload did not
    // start over after its end line.
    ASSERT_EQ(events.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const WORD call = i < 6 ? 7 : 9;
        // A step finishes for one process before the next process has its turn. Events 0 to 2 are
        // call 7 of 100, 3 to 5 call 7 of 200, then 6 and 7 are call 9 of 100 and of 200. For i =
        // 4, 4 / 3 is 1, which gives 200.
        const WORD pid = (i < 6 ? i / 3 : i - 6) == 0 ? 100 : 200;
        EXPECT_EQ(events[i].callNumber, call) << i;
        EXPECT_EQ(events[i].processId, pid) << i;
        EXPECT_GE(events[i].timeStamp, before) << i;
    }
}

TEST_F(SimDaemonTest, ControlCodesAreCheckedOverTheWire)
{
    ASSERT_EQ(startService(installDriver("call 1\nsleep 50\n")), ERROR_SUCCESS);
    open();
    const BYTE parameter[] = {0xF4, 0x01, 0, 0};
    EXPECT_EQ(control(IOCTL_ZAVEX_SET_READ_PARAMETER, parameter, {}), ERROR_SUCCESS);
    // The parameter has to be four bytes long; its first two alone are refused.
    EXPECT_EQ(control(IOCTL_ZAVEX_SET_READ_PARAMETER, std::span(parameter).first(2), {}), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(control(0x8F00001C, {}, {}), ERROR_INVALID_FUNCTION);
    std::vector<BYTE> small(8);
    EXPECT_EQ(control(IOCTL_ZAVEX_GET_SERVICE_TABLE, {}, small), ERROR_INSUFFICIENT_BUFFER);
    // The count says 9 ids, but the message ends after its 4-byte head.
    const BYTE lying[] = {9, 0, 1, 0};
    EXPECT_EQ(control(IOCTL_ZAVEX_SET_PROCESS_LIST, lying, {}), ERROR_INVALID_PARAMETER);
    // The refused list has left the device usable: an empty list can still be set and applied, and
    // a read succeeds.
    watch({});
    std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
    EXPECT_EQ(control(IOCTL_ZAVEX_READ_EVENTS, {}, batch), ERROR_SUCCESS);
}

// A workload far above what the reader takes: the oldest give way, every
// call is accounted for while it runs and after the stop, and what is read
// keeps its order.
TEST_F(SimDaemonTest, AnOverloadedReaderIsToldOfEveryCallItDidNotGet)
{
    ASSERT_EQ(startService(installDriver("call 3 x20000\nsleep 2\n")), ERROR_SUCCESS);
    open();
    watch({100});
    // Twenty reads take at most 20 * 1249 = 24980 events, while a single pass of the script makes
    // 20000 and the reads are spread over at least 200 ms.
    const auto read = readBatches(20, std::chrono::milliseconds(10));
    const CaptureStatistics running = statistics();
    EXPECT_TRUE(running.capturing);
    EXPECT_EQ(Unaccounted(running), 0u);
    EXPECT_GT(running.droppedFromQueue, 0u) << "the workload did not overload the reader";
    // 40 * 1249 is 49960 events, the backlog that 40 full reads would clear. The queue has to drop
    // its oldest events to stay below that.
    EXPECT_LE(running.waiting, 40u * 1249) << "more waits than a few seconds of reads";
    EXPECT_GE(running.delivered, read.size());
    // Equal times are allowed, since neighbouring calls may share a time stamp.
    for (std::size_t i = 1; i < read.size(); ++i)
        ASSERT_LE(read[i - 1].timeStamp, read[i].timeStamp) << i;

    watch({});
    const CaptureStatistics stopped = statistics();
    EXPECT_FALSE(stopped.capturing);
    EXPECT_EQ(Unaccounted(stopped), 0u);
    EXPECT_GE(stopped.seen, running.seen);
    // The whole structure is compared, so the age of the oldest waiting event must stand still
    // after the stop as well.
    EXPECT_EQ(statistics(), stopped) << "the stopped capture's counts stay as they were";
}

TEST_F(SimDaemonTest, AReaderThatKeepsUpLosesNothing)
{
    // A pass makes 20 calls for each of two processes, 40 events every 10 ms or so. A read every
    // 20 ms finds about 80, far below the 1249 a batch can hold.
    ASSERT_EQ(startService(installDriver("call 3 x20\nsleep 10\n")), ERROR_SUCCESS);
    open();
    watch({100, 200});
    const auto read = readBatches(10, std::chrono::milliseconds(20));
    watch({});
    const CaptureStatistics stopped = statistics();
    EXPECT_EQ(stopped.droppedFromQueue + stopped.lostInKernel, 0u);
    EXPECT_EQ(stopped.delivered, read.size());
    // Events made between the last read and the stop were never read. They count as waiting, so
    // seen may exceed what was delivered without any loss.
    EXPECT_EQ(stopped.seen, stopped.delivered + stopped.waiting);
}

TEST_F(SimDaemonTest, ABadScriptFailsTheStartAndTheLogSaysWhy)
{
    namespace fs = std::filesystem;
    // One kind of unusable script: place puts it at the given path, and logged is the text that
    // the driver's log must contain. The lambdas capture nothing, so they convert to plain
    // function pointers.
    struct Case {
        const char* what;
        void (*place)(const std::string& scriptPath);
        const char* logged;
    };
    // Each entry must make the start fail by itself. The endless device must be refused by its
    // type, because reading it to its end would never finish, and 2 << 20 characters are 2 MiB,
    // twice the limit named in the log.
    const Case cases[] = {
        {"a script that does not parse", [](const std::string& p) { std::ofstream(p) << "call 1 x0\n"; },
         "zavex-sim.script: line 1:"},
        {"an endless device in its place", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "zavex-sim.script: is not a regular file"},
        {"a directory in its place", [](const std::string& p) { fs::create_directory(p); },
         "zavex-sim.script: is a directory"},
        {"a file far too large", [](const std::string& p) { std::ofstream(p) << std::string(2 << 20, '#'); },
         "zavex-sim.script: is larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        const std::string image = installDriver("");
        const std::string script = fs::path(image).parent_path() / "zavex-sim.script";
        // installDriver has written an empty script. It must go first, or the symlink and the
        // directory could not be created under its name.
        fs::remove(script);
        c.place(script);
        EXPECT_EQ(startService(image), ERROR_INVALID_PARAMETER) << c.what;
        std::ifstream log(runtime.path() + "/ZAVEX.log");
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(c.logged), std::string::npos) << c.what << "\n" << text;
        // Everything is undone before the next case: the service so that it can be created again,
        // the folder because copy_file refuses an existing target, and the log so that an old
        // message can't satisfy the next search.
        zavex_test::StopAndDeleteDriverService();
        fs::remove_all(fs::path(image).parent_path());
        fs::remove(runtime.path() + "/ZAVEX.log");
    }
}

TEST_F(SimDaemonTest, AClientKilledDuringACaptureLeavesTheDriverIdleForTheNext)
{
    ASSERT_EQ(startService(installDriver("call 7\nsleep 2\n")), ERROR_SUCCESS);
    // The child opens the device itself, so the handle is its own and the parent's device member
    // stays invalid until the loop below.
    const pid_t client = ::fork();
    if (client == 0) {
        open();
        watch({100});
        // _exit skips TearDown and the destructors, which would otherwise stop the service and
        // remove the directory that the parent still uses. An ordinary exit also makes the
        // WIFSIGNALED check below fail.
        if (readEvents(1).empty())
            ::_exit(1);
        ::raise(SIGKILL); // no stop, no close
    }
    int status = 0;
    ::waitpid(client, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the client captured before it was killed";

    // The next run: the device is free again once the driver noticed.
    for (int i = 0; i < 5000 && device == INVALID_HANDLE_VALUE; ++i) {
        // The driver learns of the death on its own time, so opening is tried again for at least
        // five seconds before the test gives up.
        device = CreateFileA(R"(\\.\ZAVEX)", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (device == INVALID_HANDLE_VALUE)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    // The workload repeats every 2 ms: a watch list kept would fill these.
    std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
    // Five reads 10 ms apart span about 25 passes of the 2 ms workload, so a capture still running
    // would show up in them.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(control(IOCTL_ZAVEX_READ_EVENTS, {}, batch), ERROR_SUCCESS);
        EXPECT_EQ(EventBatchCount(std::span(batch).first(bytes)), 0) << "read " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    watch({200});
    // One batch may bring more than asked for; every one must be the new client's.
    const auto events = readEvents(3);
    ASSERT_GE(events.size(), 3u);
    for (const auto& event : events)
        EXPECT_EQ(event.processId, 200) << "only the new client's process";
}

// Stops a process and lets it run again, at the latest when the test ends.
class StoppedProcess {
public:
    explicit StoppedProcess(pid_t pid) : m_pid(pid) { ::kill(m_pid, SIGSTOP); }
    ~StoppedProcess() { resume(); }
    void resume()
    {
        // After the first resume the pid is 0, and the destructor then sends nothing. The check
        // matters because kill with pid 0 signals the caller's whole process group.
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
        m_pid = 0;
    }

private:
    pid_t m_pid;
};

TEST_F(SimDaemonTest, AClientWhoseDriverStoppedAnsweringLeavesItIdleForTheNextOnceItRuns)
{
    ASSERT_EQ(startService(installDriver("call 7\nsleep 2\n")), ERROR_SUCCESS);
    pid_t daemon = 0;
    // The lock file holds the daemon's process id. If it can't be read, daemon stays 0 and the
    // next check ends the test before a signal could go to the test's own group.
    std::ifstream(runtime.path() + "/devices/ZAVEX.lock") >> daemon;
    ASSERT_GT(daemon, 0);
    open();
    watch({100});
    // Shows that the capture is running before the daemon is stopped.
    ASSERT_FALSE(readEvents(1).empty());
    {
        StoppedProcess stopped(daemon);
        std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
        // The call has to come back with a timeout instead of blocking for as long as the daemon
        // is stopped.
        EXPECT_EQ(control(IOCTL_ZAVEX_READ_EVENTS, {}, batch), ERROR_TIMEOUT);
    }
    // The client keeps its dead handle, as the application does until it
    // opens the device again: once the daemon runs, the device is free.
    const HANDLE dead = device;
    // Clearing the member lets the loop run while the old handle stays open, so the device can
    // become free only through the driver's own doing.
    device = INVALID_HANDLE_VALUE;
    for (int i = 0; i < 5000 && device == INVALID_HANDLE_VALUE; ++i) {
        device = CreateFileA(R"(\\.\ZAVEX)", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (device == INVALID_HANDLE_VALUE)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Closed before the assertion, which may leave the test and would then leak the handle.
    CloseHandle(dead);
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_FALSE(statistics().capturing) << "the capture of the client that left goes on";
    std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(control(IOCTL_ZAVEX_READ_EVENTS, {}, batch), ERROR_SUCCESS);
        EXPECT_EQ(EventBatchCount(std::span(batch).first(bytes)), 0) << "read " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST_F(SimDaemonTest, EventsCapturedBeforeAStopNeverShowAfterTheNextStart)
{
    ASSERT_EQ(startService(installDriver("call 7 x50\nsleep 1\n")), ERROR_SUCCESS);
    open();
    watch({100});
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // events wait unread
    watch({});                                                  // Stop
    // Leaves a gap between the stop and the time taken below, so that an event of the old capture
    // is clearly older than restart.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG restart = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    watch({100}); // the next Start, of the same process
    // A pass makes 50 events, so 100 spans at least two passes of the new capture, enough for
    // leftovers at the front of the queue to show.
    const auto events = readEvents(100);
    ASSERT_FALSE(events.empty());
    for (const auto& event : events)
        ASSERT_GE(event.timeStamp, restart) << "an event from before the stop";
}

} // namespace
