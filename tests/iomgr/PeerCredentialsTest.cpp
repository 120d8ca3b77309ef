// A client of another user, run by root in a forked child.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "ServedDevice.h"
#include "platform/iomgr/DeviceClient.h"

namespace {

class PeerCredentialsTest : public ::testing::Test {
protected:
    TempRuntimeDirectory runtime;
};

int ExitCodeOf(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(PeerCredentialsTest, APeerOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";
    ServedDevice served;
    ASSERT_EQ(served.error(), ERROR_SUCCESS);
    // Let the other user reach the socket, so the refusal is the server's.
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod((runtime.path() + "/devices").c_str(), 0711), 0);
    ASSERT_EQ(::chmod(served.socketPath().c_str(), 0666), 0);

    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(90);
        HANDLE handle = nullptr;
        DWORD error = zx::iomgr::OpenDeviceSocket(served.socketPath(), 0, handle);
        ::_exit(error == ERROR_ACCESS_DENIED ? 0 : error == ERROR_SUCCESS ? 91 : 92);
    }
    EXPECT_EQ(ExitCodeOf(child), 0) << "91: opened; 92: failed otherwise; 90: could not drop to the other user";
    EXPECT_EQ(served.driver->calls, 0);

    // The owner still gets in, once the directories are private again.
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0700), 0);
    ASSERT_EQ(::chmod((runtime.path() + "/devices").c_str(), 0700), 0);
    HANDLE device = OpenDevice(R"(\\.\SRV)");
    EXPECT_NE(device, INVALID_HANDLE_VALUE);
    CloseHandle(device);
}

} // namespace
