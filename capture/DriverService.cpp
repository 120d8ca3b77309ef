#include "capture/DriverService.h"

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kDevicePathSize = 64;

// An unload fails only when the service entry is left behind: a delete that
// found the service gone or already marked for deletion has nothing left to
// do (the entry goes when the last user of the device stops it).
bool DeleteLeftTheEntry(DWORD deleteError)
{
    return deleteError != ERROR_SERVICE_DOES_NOT_EXIST && deleteError != ERROR_SERVICE_MARKED_FOR_DELETE;
}

// A creation that failed because an entry of that name stands (left by an
// earlier run, or marked for deletion while another instance holds the
// device) leaves that entry to reuse; any other failure is a refusal.
bool EntryStands(DWORD createError)
{
    return createError == ERROR_SERVICE_EXISTS || createError == ERROR_SERVICE_MARKED_FOR_DELETE;
}

// Creates the service, or makes an entry left by an earlier run name
// driverPath, then starts it. ERROR_SUCCESS, or why the service manager
// refused the driver file or its database: then nothing was created or
// started.
DWORD SetUpDriverService(SC_HANDLE manager, LPCSTR serviceName, LPCSTR driverPath)
{
    if (!CreateDriverService(manager, serviceName, driverPath)) {
        if (const DWORD error = GetLastError(); !EntryStands(error))
            return error;
        UseDriverFile(manager, serviceName, driverPath);
    }
    StartDriverService(manager, serviceName);
    return ERROR_SUCCESS;
}

} // namespace

int CreateDriverService(SC_HANDLE manager, LPCSTR serviceName, LPCSTR driverPath)
{
    SC_HANDLE service = CreateServiceA(manager, serviceName, serviceName, SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER,
                                       SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL, driverPath, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
    if (service == nullptr)
        return 0;
    CloseServiceHandle(service);
    return 1;
}

int StartDriverService(SC_HANDLE manager, LPCSTR serviceName)
{
    SC_HANDLE service = OpenServiceA(manager, serviceName, SERVICE_ALL_ACCESS);
    if (service == nullptr)
        return 0;
    BOOL started = StartServiceA(service, 0, nullptr);
    if (!started && GetLastError() == ERROR_SERVICE_ALREADY_RUNNING)
        started = TRUE;
    DWORD error = GetLastError();
    CloseServiceHandle(service);
    SetLastError(error);
    return started ? 1 : 0;
}

int UseDriverFile(SC_HANDLE manager, LPCSTR serviceName, LPCSTR driverPath)
{
    SC_HANDLE service = OpenServiceA(manager, serviceName, SERVICE_ALL_ACCESS);
    if (service == nullptr)
        return 0;
    int used = 0;
    DWORD needed = 0;
    QueryServiceConfigA(service, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    auto* config = reinterpret_cast<LPQUERY_SERVICE_CONFIGA>(buffer.data());
    if (needed != 0 && QueryServiceConfigA(service, config, needed, &needed)) {
        if (std::strcmp(config->lpBinaryPathName, driverPath) == 0 && config->dwStartType == SERVICE_DEMAND_START) {
            used = 1;
        } else {
            // The stop is refused while the device is held: that holder's
            // capture is left alone.
            SERVICE_STATUS status{};
            const bool stopped =
                ControlService(service, SERVICE_CONTROL_STOP, &status) || GetLastError() == ERROR_SERVICE_NOT_ACTIVE;
            if (stopped &&
                ChangeServiceConfigA(service, SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                     driverPath, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
                used = 1;
        }
    }
    DWORD error = GetLastError();
    CloseServiceHandle(service);
    SetLastError(error);
    return used;
}

int OpenDriverDevice(LPCSTR serviceName, HANDLE* deviceHandle)
{
    char devicePath[kDevicePathSize];
    wsprintfA(devicePath, "\\\\.\\%s", serviceName);
    HANDLE device = CreateFileA(devicePath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE)
        return 0;
    if (deviceHandle != nullptr)
        *deviceHandle = device;
    else
        CloseHandle(device);
    return 1;
}

int InstallDriver(LPCSTR serviceName, LPCSTR driverPath, HANDLE* deviceHandle)
{
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    // An entry left from an earlier run, a driver already running or no
    // right to manage services leave the device to decide whether the
    // driver is usable. A refused driver file ends the install at once.
    const DWORD setupError = manager == nullptr ? GetLastError() : SetUpDriverService(manager, serviceName, driverPath);
    if (manager != nullptr)
        CloseServiceHandle(manager);
    if (manager != nullptr && setupError != ERROR_SUCCESS) {
        SetLastError(setupError);
        return 0;
    }
    const int opened = OpenDriverDevice(serviceName, deviceHandle);
    // A device that is simply missing says less than why the service
    // manager could not be opened.
    if (!opened && setupError != ERROR_SUCCESS && GetLastError() == ERROR_FILE_NOT_FOUND)
        SetLastError(setupError);
    return opened;
}

int StopDriverService(SC_HANDLE manager, LPCSTR serviceName)
{
    SC_HANDLE service = OpenServiceA(manager, serviceName, SERVICE_ALL_ACCESS);
    if (service == nullptr)
        return 0;
    SERVICE_STATUS status{};
    BOOL stopped = ControlService(service, SERVICE_CONTROL_STOP, &status);
    DWORD error = GetLastError();
    CloseServiceHandle(service);
    SetLastError(error);
    return stopped ? 1 : 0;
}

int DeleteDriverService(SC_HANDLE manager, LPCSTR serviceName)
{
    SC_HANDLE service = OpenServiceA(manager, serviceName, SERVICE_ALL_ACCESS);
    if (service == nullptr)
        return 0;
    BOOL deleted = DeleteService(service);
    DWORD error = GetLastError();
    CloseServiceHandle(service);
    SetLastError(error);
    return deleted ? 1 : 0;
}

int UnloadDriver(LPCSTR serviceName)
{
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    // A database that can't be opened now could not be opened at start-up
    // either (its folder is refused the same way): this run left nothing.
    if (manager == nullptr)
        return 1;
    // Delete is attempted whatever the stop gave: a driver that was never
    // started still leaves the entry that creation made.
    StopDriverService(manager, serviceName);
    int deleted = DeleteDriverService(manager, serviceName);
    DWORD error = GetLastError();
    CloseServiceHandle(manager);
    SetLastError(error);
    return deleted || !DeleteLeftTheEntry(error) ? 1 : 0;
}
