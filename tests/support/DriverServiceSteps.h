#pragma once
// The service steps a driver test takes around its daemon: create and start
// the service "ZAVEX" for an image, and stop and delete it again.
#include <string>

#include "platform/advapi32/services.h"

namespace zavex_test {

// ERROR_SUCCESS, or the start's failure.
inline DWORD CreateAndStartDriverService(const std::string& image)
{
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    SC_HANDLE service =
        CreateServiceA(manager, "ZAVEX", "ZAVEX", SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START,
                       SERVICE_ERROR_NORMAL, image.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    const DWORD result = StartServiceA(service, 0, nullptr) ? ERROR_SUCCESS : GetLastError();
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return result;
}

inline void StopAndDeleteDriverService()
{
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    SC_HANDLE service = OpenServiceA(manager, "ZAVEX", SERVICE_ALL_ACCESS);
    SERVICE_STATUS status{};
    ControlService(service, SERVICE_CONTROL_STOP, &status);
    DeleteService(service);
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
}

} // namespace zavex_test
