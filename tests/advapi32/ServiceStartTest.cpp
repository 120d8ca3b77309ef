#include "ServiceFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>

#include <filesystem>
#include <future>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/advapi32/ReadinessMessage.h"
#include "platform/advapi32/ServiceDatabase.h"
#include "platform/iomgr/DeviceClient.h"
#include "platform/iomgr/RuntimeDirectory.h"

namespace {

using ServiceStartTest = ServiceFixture;

TEST_F(ServiceStartTest, EachStartFailureHasItsCodeAndTheDeviceReportsIt)
{
    ::setenv("ZAVEX_START_TIMEOUT_MS", "500", 1);
    struct Case {
        const char* name;
        std::string image;
        DWORD startError;
    };
    const Case cases[] = {
        {"NOFOLDER", runtime.path() + "/none/ZAVEX.SYS", ERROR_FILE_NOT_FOUND},
        {"ABSENT", runtime.path() + "/ZAVEX.SYS", ERROR_FILE_NOT_FOUND},
        {"NOEXEC", writeImage("noexec", "#!/bin/sh\n", 0644), ERROR_ACCESS_DENIED},
        {"NOTPROGRAM", writeImage("garbage", "\x01\x02 not a program\n", 0755), ERROR_BAD_EXE_FORMAT},
        {"CRASHES", writeImage("crashes", "#!/bin/sh\nkill -SEGV $$\n", 0755), ERROR_PROCESS_ABORTED},
        {"SILENT", writeImage("silent", "#!/bin/sh\nexit 0\n", 0755), ERROR_PROCESS_ABORTED},
        {"NORIGHTS", writeImage("norights", "#!/bin/sh\nprintf '\\005\\000\\000\\000\\000\\000\\000\\000' >&3\n", 0755),
         ERROR_ACCESS_DENIED},
        {"HANGS", writeImage("hangs", "#!/bin/sh\nexec sleep 30\n", 0755), ERROR_SERVICE_REQUEST_TIMEOUT},
        {"READYBUTSTAYS",
         writeImage("stays", "#!/bin/sh\nprintf '\\000\\000\\000\\000\\001\\000\\000\\000' >&3\nexec sleep 30\n", 0755),
         ERROR_SERVICE_REQUEST_TIMEOUT},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(create(c.name, c.image), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(start(c.name), c.startError) << c.name;
        EXPECT_EQ(state(c.name), SERVICE_STOPPED) << c.name;
        EXPECT_EQ(deviceOpenError(c.name), c.startError) << c.name << ": the device tells why it is missing";
        EXPECT_EQ(remove(c.name), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(deviceOpenError(c.name), ERROR_FILE_NOT_FOUND) << c.name << ": deletion forgets the failure";
    }
    ::unsetenv("ZAVEX_START_TIMEOUT_MS");
}

TEST_F(ServiceStartTest, AnImageAnotherUserCouldHaveWrittenIsNeitherRecordedNorRun)
{
    // Each image would leave a mark if it ran.
    const std::string mark = runtime.path() + "/ran";
    auto image = [&](const std::string& name) {
        return writeImage(name, "#!/bin/sh\necho ran > " + mark + "\n", 0755);
    };
    struct Refused {
        const char* what;
        std::string path;
    };
    std::vector<Refused> refused = {{"a directory", runtime.path()}};
    if (::geteuid() == 0) {
        const std::string foreign = image("foreign");
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        refused.push_back({"a file of another user", foreign});
    }
    const std::string open = image("open");
    ::chmod(open.c_str(), 0757);
    refused.push_back({"a file others may write", open});
    for (const auto& r : refused) {
        EXPECT_EQ(create("REFUSED", r.path), ERROR_ACCESS_DENIED) << r.what;
        EXPECT_EQ(state("REFUSED"), 0u) << r.what << ": no entry was made";
    }

    // A sound entry whose file is changed or replaced before the start.
    ASSERT_EQ(create("CHANGED", image("changed")), ERROR_SUCCESS);
    ::chmod((runtime.path() + "/changed").c_str(), 0777);
    EXPECT_EQ(start("CHANGED"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(deviceOpenError("CHANGED"), ERROR_ACCESS_DENIED) << "the device tells why it is missing";
    ASSERT_EQ(create("LINKED", image("linked")), ERROR_SUCCESS);
    std::filesystem::remove(runtime.path() + "/linked");
    std::filesystem::create_symlink(image("target"), runtime.path() + "/linked");
    EXPECT_EQ(start("LINKED"), ERROR_ACCESS_DENIED) << "a link in the last place";
    EXPECT_EQ(withService("CHANGED",
                          [&](SC_HANDLE s) {
                              return ChangeServiceConfigA(s, SERVICE_NO_CHANGE, SERVICE_NO_CHANGE, SERVICE_NO_CHANGE,
                                                          open.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                                          nullptr);
                          }),
              ERROR_ACCESS_DENIED)
        << "an entry is never made to name such a file";
    EXPECT_FALSE(std::filesystem::exists(mark)) << "a refused image ran";
}

TEST_F(ServiceStartTest, TheServiceSurvivesItsCreatorAndIsReusedByTheNextRun)
{
    const pid_t creator = ::fork();
    if (creator == 0) {
        // A run that ends without shutdown, as a crash does.
        ::_exit(create("ZAVEX", kSimDriver) == ERROR_SUCCESS && start("ZAVEX") == ERROR_SUCCESS ? 0 : 1);
    }
    ASSERT_EQ(exitCodeOf(creator), 0);

    EXPECT_EQ(create("ZAVEX", kSimDriver), ERROR_SERVICE_EXISTS);
    EXPECT_EQ(start("ZAVEX"), ERROR_SERVICE_ALREADY_RUNNING);
    HANDLE device = openDevice("ZAVEX");
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_TRUE(readsEvents(device));
    CloseHandle(device);
    EXPECT_EQ(stop("ZAVEX"), ERROR_SUCCESS);
    EXPECT_EQ(remove("ZAVEX"), ERROR_SUCCESS);
}

TEST_F(ServiceStartTest, ASecondInstanceLeavesTheFirstOnesDeviceWorking)
{
    ASSERT_EQ(create("ZAVEX", kSimDriver), ERROR_SUCCESS);
    ASSERT_EQ(start("ZAVEX"), ERROR_SUCCESS);
    HANDLE device = openDevice("ZAVEX");
    ASSERT_NE(device, INVALID_HANDLE_VALUE);

    const pid_t second = ::fork();
    if (second == 0) {
        // The second instance's start-up and shutdown, step by step; the
        // exit code names the first step that went otherwise.
        const DWORD expected[] = {ERROR_SERVICE_EXISTS, ERROR_SERVICE_ALREADY_RUNNING, ERROR_SHARING_VIOLATION,
                                  ERROR_SERVICE_CANNOT_ACCEPT_CTRL, ERROR_SUCCESS};
        const DWORD got[] = {create("ZAVEX", kSimDriver), start("ZAVEX"), deviceOpenError("ZAVEX"), stop("ZAVEX"),
                             remove("ZAVEX")};
        for (int i = 0; i < 5; ++i)
            if (got[i] != expected[i])
                ::_exit(10 + i);
        ::_exit(0);
    }
    ASSERT_EQ(exitCodeOf(second), 0);

    EXPECT_TRUE(readsEvents(device)) << "the first instance still captures";
    EXPECT_EQ(state("ZAVEX"), SERVICE_RUNNING);
    EXPECT_EQ(create("ZAVEX", kSimDriver), ERROR_SERVICE_MARKED_FOR_DELETE);
    EXPECT_EQ(start("ZAVEX"), ERROR_SERVICE_MARKED_FOR_DELETE);

    // The first one's shutdown: close, stop, delete.
    CloseHandle(device);
    EXPECT_EQ(stop("ZAVEX"), ERROR_SUCCESS);
    EXPECT_EQ(remove("ZAVEX"), ERROR_SERVICE_DOES_NOT_EXIST) << "the stop finished the pending deletion";
    EXPECT_EQ(deviceOpenError("ZAVEX"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(create("ZAVEX", kSimDriver), ERROR_SUCCESS) << "nothing is left behind";
}

TEST_F(ServiceStartTest, ADaemonKilledFromOutsideCountsAsStoppedAndCanStartAgain)
{
    ASSERT_EQ(create("ZAVEX", kSimDriver), ERROR_SUCCESS);
    ASSERT_EQ(start("ZAVEX"), ERROR_SUCCESS);
    zx::advapi32::ServiceRecord record;
    {
        zx::advapi32::DatabaseLock lock;
        ASSERT_EQ(zx::advapi32::LoadService(lock, "ZAVEX", record), ERROR_SUCCESS);
    }
    ASSERT_GT(record.pid, 0);
    ASSERT_EQ(::kill(record.pid, SIGKILL), 0);
    // Not our child: wait until /proc shows it gone (or a zombie).
    for (int i = 0; i < 5000 && zx::advapi32::DaemonAlive(record); ++i)
        ::usleep(1000);
    ASSERT_FALSE(zx::advapi32::DaemonAlive(record));

    EXPECT_EQ(state("ZAVEX"), SERVICE_STOPPED);
    EXPECT_EQ(stop("ZAVEX"), ERROR_SERVICE_NOT_ACTIVE);
    EXPECT_EQ(deviceOpenError("ZAVEX"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(start("ZAVEX"), ERROR_SUCCESS) << "its leftover socket is replaced";
    EXPECT_EQ(deviceOpenError("ZAVEX"), ERROR_SUCCESS);
    EXPECT_EQ(stop("ZAVEX"), ERROR_SUCCESS);
    EXPECT_EQ(remove("ZAVEX"), ERROR_SUCCESS);
}

bool ProcessGone(const std::string& pidFile)
{
    std::ifstream in(pidFile);
    int pid = 0;
    if (!(in >> pid) || pid <= 0)
        return false;
    // Not our child: wait until /proc no longer shows it.
    for (int i = 0; i < 5000 && zx::advapi32::ProcessStartTime(pid); ++i)
        ::usleep(1000);
    return !zx::advapi32::ProcessStartTime(pid);
}

TEST_F(ServiceStartTest, AFailedStartLeavesNothingRunningAndNeverHoldsTheDatabase)
{
    ::setenv("ZAVEX_START_TIMEOUT_MS", "1000", 1);
    const std::string pids = runtime.path() + "/pids";
    struct Case {
        const char* name;
        std::string body;
        DWORD startError;
        bool lasts; // long enough for a query to see it under way
    };
    // Each leaves a process of its own behind, and writes its pid first.
    const Case cases[] = {
        {"STAYS", "echo $$ > " + pids + "\nprintf '\\000\\000\\000\\000\\001\\000\\000\\000' >&3\nexec sleep 30\n",
         ERROR_SERVICE_REQUEST_TIMEOUT, true},
        {"FAILSLEAVINGACHILD",
         "sleep 30 &\necho $! > " + pids + "\nprintf '\\005\\000\\000\\000\\000\\000\\000\\000' >&3\nexit 0\n",
         ERROR_ACCESS_DENIED, false},
    };
    for (const auto& c : cases) {
        ::unlink(pids.c_str());
        ASSERT_EQ(create(c.name, writeImage(c.name, "#!/bin/sh\n" + c.body, 0755)), ERROR_SUCCESS) << c.name;
        auto started = std::async(std::launch::async, [&] { return start(c.name); });
        // The database answers while the start is under way.
        bool sawPending = false;
        while (started.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            sawPending = sawPending || state(c.name) == SERVICE_START_PENDING;
        EXPECT_EQ(started.get(), c.startError) << c.name;
        if (c.lasts) {
            EXPECT_TRUE(sawPending) << c.name << ": a query during the start saw it under way";
        }
        EXPECT_EQ(state(c.name), SERVICE_STOPPED) << c.name;
        EXPECT_TRUE(ProcessGone(pids)) << c.name << ": the image's process group was ended";
        EXPECT_EQ(remove(c.name), ERROR_SUCCESS) << c.name;
    }
    ::unsetenv("ZAVEX_START_TIMEOUT_MS");
}

TEST_F(ServiceStartTest, ADaemonWhoseStarterWasKilledIsTakenOnAndStopped)
{
    // Killed while it waits for the daemon, or a little later: either way
    // the daemon that came up must be on record, and no second one runs.
    for (useconds_t delay : {0u, 500u, 1000u, 2000u, 4000u, 8000u}) {
        ASSERT_EQ(create("ZAVEX", kSimDriver), ERROR_SUCCESS) << delay;
        const pid_t starter = ::fork();
        if (starter == 0) {
            start("ZAVEX");
            ::_exit(0);
        }
        ::usleep(delay);
        ::kill(starter, SIGKILL);
        exitCodeOf(starter);
        const DWORD restarted = start("ZAVEX");
        EXPECT_TRUE(restarted == ERROR_SUCCESS || restarted == ERROR_SERVICE_ALREADY_RUNNING)
            << delay << ": " << restarted;
        EXPECT_EQ(state("ZAVEX"), SERVICE_RUNNING) << delay;
        EXPECT_EQ(deviceOpenError("ZAVEX"), ERROR_SUCCESS) << delay;
        EXPECT_EQ(stop("ZAVEX"), ERROR_SUCCESS) << delay;
        EXPECT_EQ(deviceOpenError("ZAVEX"), ERROR_FILE_NOT_FOUND) << delay << ": no daemon is left serving it";
        EXPECT_EQ(remove("ZAVEX"), ERROR_SUCCESS) << delay;
    }
}

TEST_F(ServiceStartTest, ADaemonWhoseStarterDiedBeforeItWasReadyNeverServes)
{
    // As a killed starter leaves it: nobody reads the pipe it reports on.
    // Served, it would be on no record, and could come up after a later
    // start's daemon was stopped and keep the entry from going.
    int ready[2], watch[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(watch, O_CLOEXEC), 0);
    const pid_t first = ::fork();
    if (first == 0) {
        // Every process of the daemon keeps the watch pipe open: its end
        // tells that all of them have gone.
        const int readyCopy = ::fcntl(ready[1], F_DUPFD, 10);
        const int watchCopy = ::fcntl(watch[1], F_DUPFD, 10);
        ::dup2(readyCopy, 3);
        ::dup2(watchCopy, 4);
        ::setenv(zx::advapi32::readiness::kFdVariable, "3", 1);
        ::setenv("ZAVEX_SERVICE_NAME", "ZAVEX", 1);
        ::execl(kSimDriver, kSimDriver, nullptr);
        ::_exit(127);
    }
    ::close(ready[0]);
    ::close(ready[1]);
    ::close(watch[1]);
    EXPECT_EQ(exitCodeOf(first), 0);
    bool served = false;
    for (;;) {
        pollfd gone{watch[0], POLLIN, 0};
        if (::poll(&gone, 1, 1) == 1)
            break;
        if (deviceOpenError("ZAVEX") == ERROR_SUCCESS) {
            served = true;
            zx::iomgr::RequestDeviceStop("ZAVEX");
            break;
        }
    }
    ::close(watch[0]);
    EXPECT_FALSE(served);
    EXPECT_EQ(deviceOpenError("ZAVEX"), ERROR_FILE_NOT_FOUND);
}

TEST_F(ServiceStartTest, AStartLaunchesAgainWhenTheDaemonHoldingTheDeviceGivesItUp)
{
    // The device held, but never served, as by a daemon whose starter was
    // killed just before it found that out.
    zx::kernel32::UniqueFd devices;
    ASSERT_EQ(zx::iomgr::OpenDeviceDirectory(devices), ERROR_SUCCESS);
    zx::iomgr::LockFile held;
    ASSERT_EQ(held.acquire(devices.get(), "ZAVEX.lock", false), ERROR_SUCCESS);
    ASSERT_EQ(create("ZAVEX", kSimDriver), ERROR_SUCCESS);
    auto started = std::async(std::launch::async, [&] { return start("ZAVEX"); });
    // Let go only once the start's own daemon has found the device taken.
    const std::string log = runtime.path() + "/ZAVEX.log";
    for (std::string text; text.find("cannot register device") == std::string::npos;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::ifstream in(log);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    held.release();
    EXPECT_EQ(started.get(), ERROR_SUCCESS);
    EXPECT_EQ(state("ZAVEX"), SERVICE_RUNNING);
    EXPECT_EQ(stop("ZAVEX"), ERROR_SUCCESS);
    EXPECT_EQ(remove("ZAVEX"), ERROR_SUCCESS);
}

} // namespace
