/*
 * Keeps one small note per name in the devices directory, holding the decimal error code of the
 * last failed start. It is best effort: with an invalid name or an unusable directory, recording
 * and clearing do nothing, and reading answers as if no note existed.
 */
#include "platform/iomgr/StartFailures.h"

#include <charconv>
#include <string>

#include "platform/iomgr/PrivateFiles.h"
#include "platform/iomgr/RuntimeDirectory.h"
#include "platform/kernel32/WinError.h"

namespace zx::iomgr {
namespace {

constexpr std::size_t kMaxNoteBytes = 32;

// The lower-case suffix keeps a note apart from the device entries, whose canonical names are all
// upper case.
std::string NoteName(std::string_view name) { return CanonicalObjectName(name) + ".start-failed"; }

bool OpenDevices(std::string_view name, kernel32::UniqueFd& devices)
{
    return IsValidObjectName(name) && OpenDeviceDirectory(devices) == ERROR_SUCCESS;
}

} // namespace

void RecordStartFailure(std::string_view serviceName, DWORD code)
{
    kernel32::UniqueFd devices;
    if (OpenDevices(serviceName, devices))
        WritePrivateFile(devices.get(), NoteName(serviceName), std::to_string(code) + "\n");
}

void ClearStartFailure(std::string_view serviceName)
{
    kernel32::UniqueFd devices;
    if (OpenDevices(serviceName, devices))
        RemovePrivateEntry(devices.get(), NoteName(serviceName));
}

DWORD LastStartFailure(std::string_view deviceName)
{
    kernel32::UniqueFd devices;
    std::string text;
    if (!OpenDevices(deviceName, devices) ||
        ReadPrivateFile(devices.get(), NoteName(deviceName), kMaxNoteBytes, text) != ERROR_SUCCESS)
        return ERROR_SUCCESS;
    DWORD code = ERROR_SUCCESS;
    // Parsing stops at the newline, so "5\n" gives 5. Text without leading digits, or a number too
    // large for a DWORD, leaves ERROR_SUCCESS.
    std::from_chars(text.data(), text.data() + text.size(), code);
    return code;
}

} // namespace zx::iomgr
