#include <cstring>
#include <string>

#include "platform/advapi32/ImagePath.h"
#include "platform/advapi32/ServiceHandles.h"
#include "platform/kernel32/Errno.h"

using namespace zx::advapi32;
using zx::kernel32::Fail;

namespace {

// Where an entry from before the creator's text was kept shows its path.
const std::string& BinaryPathOf(const ServiceRecord& record)
{
    return record.win32ImagePath.empty() ? record.imagePath : record.win32ImagePath;
}

} // namespace

BOOL QueryServiceConfigA(SC_HANDLE service, LPQUERY_SERVICE_CONFIGA config, DWORD bufferSize, LPDWORD bytesNeeded)
{
    auto object = LookupService(service);
    if (!object)
        return Fail(ERROR_INVALID_HANDLE);
    if (!bytesNeeded)
        return Fail(ERROR_INVALID_PARAMETER);
    ServiceRecord record;
    if (DWORD error = LoadServiceOf(*object, record))
        return Fail(error);
    // This may refer into record, which therefore has to outlive the copying below.
    const std::string& path = BinaryPathOf(record);
    // Texts after the record: path, display name, and one empty text that
    // the group, account and (doubly terminated) dependencies share.
    const DWORD needed =
        static_cast<DWORD>(sizeof(QUERY_SERVICE_CONFIGA) + path.size() + 1 + record.displayName.size() + 1 + 2);
    *bytesNeeded = needed;
    // The size is already reported here, so a caller can pass a null config, allocate that much
    // and call again. A 10-character path and a 4-character display name need 11 + 5 + 2 bytes
    // beyond the structure.
    if (!config || bufferSize < needed)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    char* text = reinterpret_cast<char*>(config + 1);
    // Copies a text with its zero and moves the cursor past it. The pointer returned lies in the
    // caller's block, so the texts last only as long as that block.
    auto put = [&](const std::string& value) {
        char* start = text;
        std::memcpy(text, value.c_str(), value.size() + 1);
        text += value.size() + 1;
        return start;
    };
    config->dwServiceType = record.serviceType;
    config->dwStartType = record.startType;
    config->dwErrorControl = record.errorControl;
    config->lpBinaryPathName = put(path);
    config->lpDisplayName = put(record.displayName);
    text[0] = text[1] = '\0';
    config->lpLoadOrderGroup = text;
    config->lpDependencies = text;
    config->lpServiceStartName = text;
    config->dwTagId = 0;
    return TRUE;
}

BOOL ChangeServiceConfigA(SC_HANDLE service, DWORD serviceType, DWORD startType, DWORD errorControl,
                          LPCSTR binaryPathName, LPCSTR /*loadOrderGroup*/, LPDWORD tagId, LPCSTR /*dependencies*/,
                          LPCSTR /*serviceStartName*/, LPCSTR /*password*/, LPCSTR displayName)
{
    auto object = LookupService(service);
    if (!object)
        return Fail(ERROR_INVALID_HANDLE);
    if ((serviceType != SERVICE_NO_CHANGE && serviceType != SERVICE_KERNEL_DRIVER) ||
        (startType != SERVICE_NO_CHANGE && startType > SERVICE_DISABLED) || tagId)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string imagePath;
    if (binaryPathName) {
        if (DWORD error = LinuxImagePath(binaryPathName, imagePath))
            return Fail(error);
        if (DWORD error = CheckServiceImage(imagePath))
            return Fail(error);
    }
    DatabaseLock lock;
    ServiceRecord record;
    if (DWORD error = LoadLocked(lock, object->name, record))
        return Fail(error);
    if (record.deletePending)
        return Fail(ERROR_SERVICE_MARKED_FOR_DELETE);
    if (startType != SERVICE_NO_CHANGE)
        record.startType = startType;
    if (errorControl != SERVICE_NO_CHANGE)
        record.errorControl = errorControl;
    if (binaryPathName) {
        record.imagePath = imagePath;
        record.win32ImagePath = binaryPathName;
    }
    if (displayName)
        record.displayName = *displayName ? displayName : record.name;
    if (DWORD error = StoreService(lock, record))
        return Fail(error);
    return TRUE;
}
