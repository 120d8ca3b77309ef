/*
 * Gives each test a manager handle over a temporary runtime directory, and helpers that shrink a
 * service request to one result. Most helpers go through withService, which opens the service by
 * name, runs the request and closes the handle again, so no service handle stays open between
 * steps. The device helpers work by the service's name too, and the last ones write image files
 * and read how a child process ended.
 */
#pragma once
// The real service manager in a temporary runtime directory, and what the
// tests do with it again and again.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <string>

#include "driver/ZavexIoctl.h"
#include "platform/advapi32/services.h"
#include "platform/iomgr/iomgr.h"
#include "tests/iomgr/TempRuntimeDirectory.h"

class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
        // A failure here keeps the test body from running, but TearDown still runs, hence its
        // check for a null manager.
        ASSERT_NE(manager, nullptr) << GetLastError();
    }
    void TearDown() override
    {
        if (manager)
            CloseServiceHandle(manager);
    }

    // Creates the entry and returns TRUE or the failure code.
    DWORD create(const std::string& name, const std::string& image)
    {
        SC_HANDLE service = CreateServiceA(manager, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
                                           SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                           image.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!service)
            return GetLastError();
        // Only the entry is wanted; later steps open it again by name.
        CloseServiceHandle(service);
        return ERROR_SUCCESS;
    }

    // Each of these opens the service, makes its one request and returns
    // ERROR_SUCCESS or the failure code.
    template <class Request>
    DWORD withService(const std::string& name, Request request)
    {
        SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS);
        if (!service)
            return GetLastError();
        // The error is read before the handle is closed, since closing may change the last error.
        DWORD result = request(service) ? ERROR_SUCCESS : GetLastError();
        CloseServiceHandle(service);
        return result;
    }
    DWORD start(const std::string& name)
    {
        return withService(name, [](SC_HANDLE s) { return StartServiceA(s, 0, nullptr); });
    }
    DWORD stop(const std::string& name)
    {
        return withService(name, [](SC_HANDLE s) {
            SERVICE_STATUS status{};
            return ControlService(s, SERVICE_CONTROL_STOP, &status);
        });
    }
    DWORD remove(const std::string& name)
    {
        return withService(name, [](SC_HANDLE s) { return DeleteService(s); });
    }
    DWORD state(const std::string& name)
    {
        SERVICE_STATUS status{};
        DWORD error = withService(name, [&](SC_HANDLE s) { return QueryServiceStatus(s, &status); });
        // Service states start at 1 (SERVICE_STOPPED), so 0 can stand for a service that could not
        // be opened or queried.
        return error ? 0 : status.dwCurrentState;
    }

    static HANDLE openDevice(const std::string& name)
    {
        // The name ZAVEX becomes \\.\ZAVEX, the device namespace. The caller owns the handle and
        // must compare it with INVALID_HANDLE_VALUE, not NULL.
        const std::string path = R"(\\.\)" + name;
        return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }
    // The code CreateFileA leaves, ERROR_SUCCESS when the device opened.
    static DWORD deviceOpenError(const std::string& name)
    {
        HANDLE device = openDevice(name);
        if (device == INVALID_HANDLE_VALUE)
            return GetLastError();
        CloseHandle(device);
        return ERROR_SUCCESS;
    }
    // True only when the request succeeds and also returns at least 2 bytes.
    static bool readsEvents(HANDLE device)
    {
        std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
        DWORD bytes = 0;
        return DeviceIoControl(device, IOCTL_ZAVEX_READ_EVENTS, nullptr, 0, batch.data(),
                               static_cast<DWORD>(batch.size()), &bytes, nullptr) &&
               bytes >= 2;
    }

    std::string writeImage(const std::string& name, const std::string& text, mode_t mode)
    {
        const std::string path = runtime.path() + "/" + name;
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the mode is set, and a mode without write permission does not get in the way.
        std::ofstream(path) << text;
        ::chmod(path.c_str(), mode);
        return path;
    }

    static int exitCodeOf(pid_t child)
    {
        int status = 0;
        // A wait interrupted by a signal is taken up again, as the child has not been collected
        // yet.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal gives 128 plus its number, as shells do: signal 9 gives 137,
        // while a normal exit with 3 gives 3.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    static constexpr const char* kSimDriver = ZAVEX_SIM_DRIVER;
    // As a member it exists before SetUp opens the manager and is destroyed after TearDown has
    // closed it.
    TempRuntimeDirectory runtime;
    SC_HANDLE manager = nullptr;
};
