#include "platform/iomgr/StartFailures.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/iomgr/RuntimeDirectory.h"
#include "platform/kernel32/WinError.h"

namespace zx::iomgr {
namespace {

bool NotePath(std::string_view name, std::string& path)
{
    std::string dir;
    if (!IsValidObjectName(name) || DeviceDirectory(dir) != ERROR_SUCCESS)
        return false;
    path = dir + "/" + CanonicalObjectName(name) + ".start-failed";
    return true;
}

} // namespace

void RecordStartFailure(std::string_view serviceName, DWORD code)
{
    std::string path;
    if (!NotePath(serviceName, path))
        return;
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << code << '\n';
        if (!out)
            return;
    }
    ::rename(temporary.c_str(), path.c_str());
}

void ClearStartFailure(std::string_view serviceName)
{
    std::string path;
    if (NotePath(serviceName, path))
        ::unlink(path.c_str());
}

DWORD LastStartFailure(std::string_view deviceName)
{
    std::string path;
    if (!NotePath(deviceName, path))
        return ERROR_SUCCESS;
    std::ifstream in(path);
    DWORD code = ERROR_SUCCESS;
    if (!(in >> code))
        return ERROR_SUCCESS;
    return code;
}

} // namespace zx::iomgr
