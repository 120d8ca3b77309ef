// A client in another process that dies holding the device.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "ServedDevice.h"
#include "platform/iomgr/DeviceClient.h"

namespace {

class DeviceProcessTest : public ::testing::Test {
protected:
    TempRuntimeDirectory runtime;
};

// Waits again when a signal interrupts the call. Death by a signal is reported as 128 plus its
// number, as shells do: SIGKILL, 9, gives 137.
int ExitCodeOf(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(DeviceProcessTest, AKilledClientReleasesTheDevice)
{
    ServedDevice served;
    ASSERT_EQ(served.error(), ERROR_SUCCESS);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        HANDLE device = OpenDevice(R"(\\.\SRV)");
        char opened = device != INVALID_HANDLE_VALUE ? 'y' : 'n';
        [[maybe_unused]] ssize_t ignored = ::write(ready[1], &opened, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char opened = 0;
    // Blocks until the child has tried to open the device. The parent closed its own write end
    // first, so a child that dies early ends the read with 0 instead of hanging it.
    ASSERT_EQ(::read(ready[0], &opened, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(opened, 'y');
    EXPECT_EQ(OpenDevice(R"(\\.\SRV)"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << "the child holds it";

    ::kill(child, SIGKILL);
    // After this the child's socket is closed, but the server may not have handled that yet; hence
    // the wait of up to 5000 pauses of 1 ms.
    ExitCodeOf(child);
    // The server notices the hang-up on its own and tells the driver.
    for (int i = 0; i < 5000 && served.driver->allClosed == 0; ++i)
        ::usleep(1000);
    EXPECT_EQ(served.driver->allClosed, 1);
    HANDLE device = OpenDevice(R"(\\.\SRV)");
    EXPECT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(device);
}

} // namespace
