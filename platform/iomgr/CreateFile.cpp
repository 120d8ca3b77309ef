/*
 * Opens a device by its Win32 name and gives back a handle. CreateFileA checks the arguments and
 * strips the prefix, then asks the devices inside this process, and after them the daemon that may
 * serve the name. Each failure leaves through FailOpen, which sets the last error.
 */
#include <string_view>

#include "platform/iomgr/DeviceClient.h"
#include "platform/iomgr/InProcessDevices.h"
#include "platform/iomgr/RuntimeDirectory.h"
#include "platform/iomgr/StartFailures.h"
#include "platform/iomgr/iomgr.h"

namespace {

constexpr std::string_view kDevicePrefix = R"(\\.\)";

// Failure is INVALID_HANDLE_VALUE, not null, so callers must compare against that value.
HANDLE FailOpen(DWORD code)
{
    SetLastError(code);
    return INVALID_HANDLE_VALUE;
}

DWORD OpenServedDevice(std::string_view name, DWORD shareMode, HANDLE& handle)
{
    DWORD error = zx::iomgr::OpenDaemonDevice(name, shareMode, handle);
    if (error == ERROR_FILE_NOT_FOUND) {
        // Tell the user why the device is missing when its driver failed.
        if (DWORD startFailure = zx::iomgr::LastStartFailure(name))
            return startFailure;
    }
    return error;
}

} // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD /*desiredAccess*/, DWORD shareMode, LPSECURITY_ATTRIBUTES /*security*/,
                   DWORD creationDisposition, DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/)
{
    if (fileName == nullptr)
        return FailOpen(ERROR_INVALID_PARAMETER);
    const std::string_view path(fileName);
    // Only devices are opened here; files go through the C++ library.
    if (!path.starts_with(kDevicePrefix))
        return FailOpen(ERROR_NOT_SUPPORTED);
    if (creationDisposition != OPEN_EXISTING)
        return FailOpen(ERROR_INVALID_PARAMETER);
    // The prefix is four characters, so \\.\Foo leaves Foo.
    const std::string_view name = path.substr(kDevicePrefix.size());
    if (!zx::iomgr::IsValidObjectName(name))
        return FailOpen(ERROR_FILE_NOT_FOUND);

    HANDLE handle = nullptr;
    DWORD error = zx::iomgr::OpenInProcessDevice(name, shareMode, handle);
    // Only "not found" moves on to the daemon; any other in-process error, such as a sharing
    // violation, is final.
    if (error == ERROR_FILE_NOT_FOUND)
        error = OpenServedDevice(name, shareMode, handle);
    return error == ERROR_SUCCESS ? handle : FailOpen(error);
}
