#include "platform/imagehlp/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/kernel32/Errno.h"
#include "platform/kernel32/WinError.h"

namespace zx::imagehlp {
namespace {

// Symbol lists are a few megabytes; anything far larger is not one.
constexpr std::size_t kLargestSymbolText = 256u << 20;

} // namespace

// Reads in large pieces: the kernel builds /proc/kallsyms anew for every
// read, so small reads cost far more than the text itself.
DWORD ReadWholeFile(const char* path, std::string& text)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return zx::kernel32::Win32ErrorFromErrno(errno);
    std::vector<char> piece(1u << 20);
    DWORD error = ERROR_SUCCESS;
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = zx::kernel32::Win32ErrorFromErrno(errno);
        if (got <= 0)
            break;
        if (text.size() + static_cast<std::size_t>(got) > kLargestSymbolText) {
            error = ERROR_BAD_FORMAT;
            break;
        }
        text.append(piece.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return error;
}

} // namespace zx::imagehlp
