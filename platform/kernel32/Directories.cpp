#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/kernel32/Errno.h"
#include "platform/kernel32/kernel32.h"

namespace {

DWORD CopyOut(const std::string& text, DWORD size, LPSTR buffer)
{
    // Too small: the size needed, terminator included, and nothing written.
    if (buffer == nullptr || size < text.size() + 1)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

// The layer's own system directory. Only the symbol engine looks into it:
// the kernel image named there stands for the running kernel.
constexpr const char* kSystemDirectory = "/usr/lib/zavex/system32";

} // namespace

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    std::string path(4096, '\0');
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) {
            zx::kernel32::FailWithErrno();
            return 0;
        }
        path.resize(path.size() * 2);
    }
    path.resize(std::strlen(path.c_str()));
    return CopyOut(path, size, buffer);
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) { return CopyOut(kSystemDirectory, size, buffer); }
