#include "platform/imagehlp/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/kernel32/Errno.h"
#include "platform/kernel32/UniqueFd.h"
#include "platform/kernel32/WinError.h"

namespace zx::imagehlp {
namespace {

// Symbol lists are a few megabytes; anything far larger is not one.
constexpr std::size_t kLargestSymbolText = 256u << 20;

} // namespace

// Reads in large pieces: the kernel builds /proc/kallsyms anew for every
// read, so small reads cost far more than the text itself.
DWORD ReadAll(int fd, std::string& text)
{
    std::vector<char> piece(1u << 20);
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return zx::kernel32::Win32ErrorFromErrno(errno);
        if (got == 0)
            return ERROR_SUCCESS;
        if (text.size() + static_cast<std::size_t>(got) > kLargestSymbolText)
            return ERROR_BAD_FORMAT;
        text.append(piece.data(), static_cast<std::size_t>(got));
    }
}

DWORD ReadWholeFile(const char* path, std::string& text)
{
    zx::kernel32::UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC));
    if (!fd)
        return zx::kernel32::Win32ErrorFromErrno(errno);
    return ReadAll(fd.get(), text);
}

} // namespace zx::imagehlp
